#!/usr/bin/env python3
"""A reverse-geocoding server for the geo-place tests, on 127.0.0.1 only.

Usage: geoserver.py STATE_DIR

It binds a free port and writes STATE_DIR/state.json: the port and the keys made up for this
run (random, so no key is written anywhere in the sources). The first path segment of every
request names a scenario, so a test chooses the answer through the service address it sets:

  /<scenario>/reverse_geocoding/v3/?...    Baidu reverse geocoding (signature checked)
  /<scenario>/maps/api/geocode/json?...    Google Geocoding (key checked)
  /<scenario>/Glimmora/GEOPlaceSrv[CN]     the geo-service probe
  /_stats                                  what the server has seen, as JSON

The scenarios "endless" (an answer without a length that never ends) and "huge" (one that
announces 10 GB) add to "sent" how many body bytes went out before the client let go.

The server ends by itself after LIFETIME seconds in case nobody stops it.
"""
import hashlib
import json
import os
import secrets
import string
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LIFETIME = 3600
SLOW_SECONDS = 8  # past the client's 5 s

STATE_DIR = sys.argv[1]
BAIDU_AK = secrets.token_hex(16)  # 32 letters and digits
BAIDU_SK = secrets.token_hex(16)
GOOGLE_KEY = "".join(secrets.choice(string.ascii_letters + string.digits + "-_") for _ in range(39))

LOCK = threading.Lock()
STATS = {"counts": {}, "last": {}, "bad_signature": 0, "bad_key": 0, "signing_key_seen": 0,
         "sent": {}}
STREAM_SECONDS = 30  # how long an endless answer goes on at most


def baidu_answer(scenario, lat, lng):
    component = {"country": "中国", "province": "广东省", "city": "深圳市", "district": "南山区"}
    result = {"location": {"lng": lng, "lat": lat}, "formatted_address": "广东省深圳市南山区深南大道",
              "addressComponent": component}
    if scenario == "b-ok":
        return {"status": 0, "result": result}
    if scenario == "b-municipality":
        result["addressComponent"] = dict(component, province="北京市", city="北京市", district="海淀区")
        return {"status": 0, "result": result}
    if scenario == "b-formatted":
        del result["addressComponent"]
        return {"status": 0, "result": result}
    if scenario == "b-emptyparts":
        result["addressComponent"] = dict(component, province="", city="", district="")
        return {"status": 0, "result": result}
    if scenario == "b-status":
        return {"status": 302, "message": "天配额超限，限制访问"}
    if scenario == "b-statustext":
        return {"status": "0", "result": result}
    if scenario == "b-noresult":
        return {"status": 0}
    return None


def google_answer(scenario, lat, lng):
    def plus(compound):
        return {"plus_code": {"compound_code": compound, "global_code": "87G8P27Q+MC"},
                "results": [{"formatted_address": "somewhere"}], "status": "OK"}
    if scenario == "g-ok-padded":  # a long answer, but within reason (100 KB)
        answer = plus("P27Q+MC Padded %s,%s" % (lat, lng))
        answer["results"] = [{"formatted_address": "x" * 1000}] * 100
        return answer
    if scenario.startswith("g-ok"):  # "g-ok-<anything>" too, to count apart
        return plus("P27Q+MC Place %s,%s" % (lat, lng))
    if scenario == "g-quote":
        return plus("QR2V+H4 L'Aquila · Αθήνα · 東京")
    if scenario == "g-noblank":
        return plus("P27Q+MC")
    if scenario == "g-trailing":
        return plus("P27Q+MC ")
    if scenario == "g-zero":
        return {"results": [], "status": "ZERO_RESULTS"}
    if scenario == "g-nocompound":
        return {"plus_code": {"global_code": "87G8P27Q+MC"}, "status": "OK"}
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, kind="application/json; charset=utf-8"):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(data)
        except OSError:
            pass

    def send_json(self, obj):
        self.send(200, json.dumps(obj, ensure_ascii=False))

    def stream(self, kind):
        """JSON-looking bytes as fast as the client takes them, until it closes."""
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if kind == "huge":
            self.send_header("Content-Length", str(10 * 1024 ** 3))
        self.send_header("Connection", "close")
        self.end_headers()
        block = b'{"status":"OK","pad":"' + b"x" * 65536
        sent = 0
        end = time.monotonic() + STREAM_SECONDS
        try:
            while time.monotonic() < end:
                self.wfile.write(block)
                sent += len(block)
        except OSError:
            pass
        with LOCK:
            STATS["sent"].setdefault(kind, []).append(sent)

    def do_GET(self):
        target = self.path  # as sent: the signature covers the text exactly
        if BAIDU_SK in target or BAIDU_SK in str(self.headers):
            with LOCK:
                STATS["signing_key_seen"] += 1
        if target == "/_stats":
            with LOCK:
                return self.send_json(STATS)
        parts = target.split("/", 2)
        scenario = parts[1] if len(parts) > 1 else ""
        rest = "/" + parts[2] if len(parts) > 2 else "/"
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(rest).query)
        with LOCK:
            STATS["counts"][scenario] = STATS["counts"].get(scenario, 0) + 1
            STATS["counts"][target.split("?")[0]] = STATS["counts"].get(target.split("?")[0], 0) + 1
            STATS["last"][scenario] = rest

        # The probe's own names for these, so its tests count apart from the others.
        kind = scenario[2:] if scenario in ("p-slow", "p-fail") else scenario
        if kind == "slow":
            time.sleep(SLOW_SECONDS)
            return self.send(200, "{}")
        if kind == "fail":
            return self.send(500, "<html>Internal Server Error</html>", "text/html")
        if kind in ("endless", "huge"):
            return self.stream(kind)
        if scenario == "notjson":
            return self.send(200, "<html>not an answer</html>", "text/html")

        if rest.startswith("/Glimmora/GEOPlaceSrv"):
            answers = {"p-yes": "yes", "p-YES": "YES\n", "p-no": "no", "p-maybe": "yes please"}
            if scenario in answers:
                return self.send(200, answers[scenario], "text/plain")
            return self.send(404, "no such probe", "text/plain")

        if rest.startswith("/reverse_geocoding/v3/?"):
            # Baidu's rule: sn = md5(percent-encoded(query + signing key)), the query being
            # everything from the service path up to "&sn=".
            signed, _, sn = rest.rpartition("&sn=")
            expected = hashlib.md5(urllib.parse.quote(signed + BAIDU_SK, safe="").encode("ascii"))
            if sn != expected.hexdigest():
                with LOCK:
                    STATS["bad_signature"] += 1
                return self.send_json({"status": 211, "message": "APP SN校验失败"})
            if query.get("ak") != [BAIDU_AK]:
                with LOCK:
                    STATS["bad_key"] += 1
                return self.send_json({"status": 200, "message": "APP不存在，AK有误请检查再重试"})
            lat, lng = query["location"][0].split(",")
            answer = baidu_answer(scenario, lat, lng)
            return self.send_json(answer) if answer else self.send(404, "{}")

        if rest.startswith("/maps/api/geocode/json?"):
            if query.get("key") != [GOOGLE_KEY]:
                with LOCK:
                    STATS["bad_key"] += 1
                return self.send_json({"error_message": "The provided API key is invalid.",
                                       "results": [], "status": "REQUEST_DENIED"})
            lat, lng = query["latlng"][0].split(",")
            answer = google_answer(scenario, lat, lng)
            return self.send_json(answer) if answer else self.send(404, "{}")

        return self.send(404, "{}")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    state = {"port": server.server_address[1], "pid": os.getpid(), "baidu_ak": BAIDU_AK,
             "baidu_sk": BAIDU_SK, "google_key": GOOGLE_KEY}
    tmp = os.path.join(STATE_DIR, "state.json.tmp")
    with open(tmp, "w") as f:
        json.dump(state, f)
    os.rename(tmp, os.path.join(STATE_DIR, "state.json"))
    threading.Timer(LIFETIME, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
