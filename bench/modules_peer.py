"""The module server of the install-and-remove cycles on 127.0.0.1: it writes a list of one
module ("Demo") and its package below FOLDER, serves the files below FOLDER and answers the
module query (/JXMod?n=NAME) with the address of the package. The port it listens on goes to
FOLDER/port once it accepts connections."""
import http.server
import json
import os
import sys
import urllib.parse
import zipfile


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "JXMod"), exist_ok=True)
    os.makedirs(os.path.join(folder, "pkg"), exist_ok=True)
    with open(os.path.join(folder, "JXMod", "JXMod.json"), "w") as f:
        json.dump({"Modules": [{"Name": "Demo", "Type": "Free", "Size": "<1M", "Version": "1.0",
                                "Descr": "A module", "FileCheckList": "run.sh;data/a.txt"}]}, f)
    with zipfile.ZipFile(os.path.join(folder, "pkg", "Demo-1.0.zip"), "w") as z:
        z.writestr("run.sh", "echo demo\n")
        z.writestr("data/a.txt", "a" * 4096)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if url.path == "/JXMod":
                body = ("http://127.0.0.1:%d/pkg/Demo-1.0.zip" % self.server.server_port).encode()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            super().do_GET()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tmp = os.path.join(folder, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(server.server_port))
    os.rename(tmp, os.path.join(folder, "port"))
    server.serve_forever()


if __name__ == "__main__":
    main()
