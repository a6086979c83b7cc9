#!/usr/bin/env python3
"""A deliberately misbehaving HTTP server for the downloader tests, and the module query of the
module tests (loopback only).

Usage: misbehave.py ADDRESS PORT PIDFILE
Every connection gets one answer chosen by the request path; every wait is bounded, and the
server ends by itself after LIFETIME seconds in case nobody stops it.
"""
import os
import re
import socket
import socketserver
import sys
import threading
import time
import urllib.parse

LIFETIME = 1800
MAX_REQUEST = 65536
LOG_LOCK = threading.Lock()
WWW = ""  # the nginx root beside the pid file: the module query's answers lie below it
SAFE_PART = re.compile(r"^[A-Za-z0-9_. -]+$")


def body(n, seed=0):
    """Deterministic test bytes; the tests build the same sequence."""
    pattern = bytes((i * 7 + 3 + seed) % 256 for i in range(256))
    return (pattern * (n // 256 + 1))[:n]


def header(status, fields, reason=None):
    reasons = {200: "OK", 206: "Partial Content", 302: "Found", 416: "Range Not Satisfiable",
               500: "Internal Server Error", 503: "Service Unavailable"}
    lines = ["HTTP/1.1 %d %s" % (status, reason if reason is not None else reasons.get(status, "X"))]
    lines += ["%s: %s" % kv for kv in fields]
    lines.append("Connection: close")
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


VALIDATORS = [("ETag", '"jx-test-1"'), ("Last-Modified", "Sun, 06 Jun 2021 08:49:37 GMT")]


def resume_from(fields, start):
    """The range start a resumable answer honours: none when If-Range names another file."""
    if start is None or "if-range" not in fields:
        return start
    return start if fields["if-range"] in [v for _, v in VALIDATORS] else None


def hold(sock, seconds):
    """Keeps a connection open for at most `seconds`, ending early when the peer closes."""
    sock.settimeout(0.2)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            if sock.recv(4096) == b"":
                return
        except socket.timeout:
            continue
        except OSError:
            return


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(10)
        data = b""
        try:
            while b"\r\n\r\n" not in data and len(data) < MAX_REQUEST:
                chunk = sock.recv(4096)
                if not chunk:
                    return
                data += chunk
        except OSError:
            return
        text = data.decode("latin-1")
        first = text.split("\r\n", 1)[0].split(" ")
        path = urllib.parse.unquote(first[1]).split("?")[0] if len(first) > 1 else "/"
        fields = {}
        for line in text.split("\r\n")[1:]:
            if ":" in line:
                k, v = line.split(":", 1)
                fields[k.strip().lower()] = v.strip()
        m = re.match(r"bytes=(\d+)-$", fields.get("range", ""))
        start = int(m.group(1)) if m else None
        with LOG_LOCK:  # one line a request, like the nginx access log of the tests
            print("%s range=[%s]" % (first[1] if len(first) > 1 else "/", fields.get("range", "-")),
                  flush=True)
        try:
            self.answer(sock, path, fields, start, first[1] if len(first) > 1 else "/")
        except OSError:
            pass

    def module_query(self, sock, path, raw):
        """/jxmod/FOLDER/JXMod?n=NAME: the text of www/jxmod/FOLDER/query/NAME.txt; the folder
        "sleep" answers nothing for 20 s, "refuse" answers 500."""
        folder = path.split("/")[2]
        if folder == "sleep":
            hold(sock, 20)
            return
        if folder == "refuse":
            sock.sendall(header(500, [("Content-Length", "0")]))
            return
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(raw).query, keep_blank_values=True)
        name = query.get("n", [""])[0]
        file = os.path.join(WWW, "jxmod", folder, "query", name + ".txt")
        if SAFE_PART.match(folder) and SAFE_PART.match(name) and not name.startswith(".") \
                and os.path.isfile(file):
            with open(file, "rb") as f:
                b = f.read()
            sock.sendall(header(200, [("Content-Length", str(len(b))),
                                      ("Content-Type", "text/plain")]) + b)
        else:
            sock.sendall(header(404, [("Content-Length", "0")], reason="Not Found"))

    def answer(self, sock, path, fields, start, raw):
        send = sock.sendall
        if path.startswith("http://"):  # asked as a proxy: say what was asked for
            b = ("proxied:%s host:%s" % (path, fields.get("host", ""))).encode("latin-1")
            send(header(200, [("Content-Length", str(len(b)))]) + b)
        elif path == "/short":  # announces 100000 bytes, sends half, closes
            send(header(200, [("Content-Length", "100000")]) + body(50000))
        elif path == "/split-header":  # the header arrives in two segments
            b = body(3000)
            h = header(200, [("Content-Length", str(len(b))), ("X-Pad", "p" * 2000)])
            send(h[:40])
            time.sleep(0.3)
            send(h[40:] + b)
        elif path == "/trickle-header":  # a header that comes one byte every 0.2 s (8 s)
            h = header(200, [("Content-Length", "10"), ("X-Pad", "p" * 30)])
            send(h[:20])
            for i in range(20, 60):
                time.sleep(0.2)
                send(h[i:i + 1])
            send(h[60:] + b"0123456789")
        elif path == "/part-length":  # a 206 whose Content-Length is half its Content-Range
            b = body(2000)
            send(header(206, [("Content-Length", "2000"), ("Content-Range", "bytes 0-3999/4000")]) + b)
        elif path == "/big-header":  # more than 10240 bytes of header
            send(header(200, [("X-Pad", "p" * 11000), ("Content-Length", "10")]) + b"0123456789")
        elif path == "/hold-open":  # the whole body, then the connection stays open
            b = body(5000)
            send(header(200, [("Content-Length", str(len(b)))]) + b)
            hold(sock, 8)
        elif path == "/extra":  # bytes past the Content-Length
            b = body(5000)
            send(header(200, [("Content-Length", str(len(b)))]) + b + b"EXTRA BYTES" * 50)
        elif path == "/bad-range":  # a 206 whose range is not the one asked for
            b = body(1000)
            send(header(206, [("Content-Length", "1000"), ("Content-Range", "bytes 0-999/5000")]) + b)
        elif path == "/range416":  # 416 to any range, the whole 4000 bytes otherwise
            start = resume_from(fields, start)
            if start is not None:
                send(header(416, [("Content-Range", "bytes */4000"), ("Content-Length", "0")]
                            + VALIDATORS))
            else:
                b = body(4000)
                send(header(200, [("Content-Length", str(len(b)))] + VALIDATORS) + b)
        elif path == "/stall":  # a header, then nothing
            send(header(200, [("Content-Length", "1000")]))
            hold(sock, 8)
        elif path == "/stall-partial":  # a header and part of the body, then nothing
            send(header(200, [("Content-Length", "1000"), ("Content-Type", "text/plain")]) + b"part")
            hold(sock, 8)
        elif path == "/long-location":
            send(header(302, [("Location", "/" + "a" * 5000)]))
        elif path == "/cl-negative":
            send(header(200, [("Content-Length", "-5")]) + b"hello")
        elif path == "/cl-huge":  # 2^32 + 5 announced, 5 sent
            send(header(200, [("Content-Length", str(2 ** 32 + 5))]) + b"hello")
        elif path == "/cl-text":
            send(header(200, [("Content-Length", "five")]) + b"hello")
        elif path == "/cl-twice":  # two lengths that differ
            send(header(200, [("Content-Length", "5"), ("Content-Length", "9")]) + b"hello")
        elif path.startswith("/date-"):
            dates = {"/date-imf": "Sun, 06 Jun 2021 08:49:37 GMT",
                     "/date-rfc850": "Sunday, 06-Jun-21 08:49:37 GMT",
                     "/date-asctime": "Sun Jun  6 08:49:37 2021"}
            b = body(100)
            send(header(200, [("Content-Length", "100"), ("Last-Modified", dates.get(path, "x"))]) + b)
        elif path == "/cut":  # cut at half without a range; a range gets the rest
            b = body(200000, 5)
            start = resume_from(fields, start)
            if start is None:
                send(header(200, [("Content-Length", str(len(b)))] + VALIDATORS) + b[:100000])
            else:
                rest = b[start:]
                send(header(206, [("Content-Length", str(len(rest))),
                                  ("Content-Range", "bytes %d-%d/%d" % (start, len(b) - 1, len(b)))]
                            + VALIDATORS) + rest)
        elif path == "/paced":  # 200000 bytes in 20 pieces 50 ms apart; ranges honoured
            b = body(200000, 9)
            start = resume_from(fields, start)
            first = start or 0
            if start is None:
                send(header(200, [("Content-Length", str(len(b)))] + VALIDATORS))
            else:
                send(header(206, [("Content-Length", str(len(b) - first)),
                                  ("Content-Range", "bytes %d-%d/%d" % (first, len(b) - 1, len(b)))]
                            + VALIDATORS))
            for pos in range(first, len(b), 10000):
                send(b[pos:pos + 10000])
                time.sleep(0.05)
        elif path == "/star-cut":  # 400 of 1000 bytes, then a wait; a resume gets a part cut short
            b = body(1000, 11)
            start = resume_from(fields, start)
            if not start:  # the first request asks for the range from 0
                send(header(200, [("Content-Length", str(len(b)))] + VALIDATORS))
                for pos in range(0, 400, 100):  # paced, so each piece is reported
                    time.sleep(0.2)
                    send(b[pos:pos + 100])
                hold(sock, 8)
            else:  # "bytes N-999/*" without a Content-Length, cut after 100 bytes
                send(header(206, [("Content-Range", "bytes %d-999/*" % start)] + VALIDATORS)
                     + b[start:start + 100])
        elif path == "/echo-auth":
            b = ("auth:" + fields.get("authorization", "")).encode("latin-1")
            send(header(200, [("Content-Length", str(len(b)))]) + b)
        elif path == "/redir-same":
            send(header(302, [("Location", "/echo-auth")]))
        elif path == "/redir-other":
            send(header(302, [("Location", "http://127.0.0.1/echo-auth")]))
        elif path == "/error-text":  # a reason phrase with markup and control characters
            send(header(503, [("Content-Length", "4")], reason="<b>Down</b>\x01\x02 for maintenance")
                 + b"oops")
        elif path == "/query-yes":
            send(header(200, [("Content-Length", "7"), ("Content-Type", "text/plain")]) + b"  yes \n")
        elif path == "/query-big":  # 100 KB of text
            b = b"x" * 100000
            send(header(200, [("Content-Length", str(len(b))), ("Content-Type", "text/plain")]) + b)
        elif path == "/query-endless":  # text without a length that goes on until the client closes
            send(header(200, [("Content-Type", "text/plain")]))
            end = time.monotonic() + 30
            while time.monotonic() < end:
                send(b"y" * 65536)
        elif path == "/query-500-big":  # an error page longer than the answer cap
            b = b"e" * 100000
            send(header(500, [("Content-Length", str(len(b))), ("Content-Type", "text/plain")]) + b)
        elif path == "/query-500":
            send(header(500, [("Content-Length", "4"), ("Content-Type", "text/plain")]) + b"oops")
        elif path.startswith("/jxmod/") and path.endswith("/JXMod"):
            self.module_query(sock, path, raw)
        else:
            send(header(404, [("Content-Length", "0")], reason="Not Found"))


class Server(socketserver.ThreadingTCPServer):
    request_queue_size = 64
    allow_reuse_address = True
    daemon_threads = True


def main():
    global WWW
    address, port, pidfile = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    WWW = os.path.join(os.path.dirname(os.path.abspath(pidfile)), "www")
    server = Server((address, port), Handler)
    with open(pidfile, "w") as f:
        f.write(str(os.getpid()))
    threading.Timer(LIFETIME, server.shutdown).start()
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    main()
