#!/usr/bin/env python3
"""The maker's web server as the update tests see it, on 127.0.0.1.

Each test case has its own folder: /<case>/vep/usdown.html is the version page and
/<case>/vep/soft/<name> the installer. Usage: version_server.py PORT_FILE
It listens on a free port, writes the port number to PORT_FILE and serves until killed.
The case "next" serves a real installer, the file named by SORVANO_E2E_NEXT_INSTALLER
(Sorvano-setup-yyyymmdd.exe), under its own name and with its build on the page.
"""
import gzip
import os
import re
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PREAMBLE = ("<html><head><meta charset=\"Shift_JIS\"><title>Sorvano download</title></head>\r\n"
            "<body>\r\n<h1>Sorvano</h1>\r\n<p>" + "-" * 80 + "</p>\r\n")
INSTALLER = bytes(range(256)) * 40  # 10240 bytes, NUL bytes included


def page(build, link="soft/sorva57.exe"):
    text = PREAMBLE + "<p>\x81\x69" + build + "\x81\x6a</p>\r\n"  # （build）
    if link is not None:
        text += "<a href=\"" + link + "\">download</a>\r\n"
    return (text + "</body></html>\r\n").encode("latin-1")


def utf8_page(build, head="", bom=False):
    """The page as a UTF-8 server sends it: full-width brackets around the build."""
    text = (PREAMBLE.replace("<meta charset=\"Shift_JIS\">", head) + "<p>\uff08" + build + "\uff09</p>\r\n"
            "<a href=\"soft/sorva57.exe\">download</a>\r\n</body></html>\r\n")
    return (b"\xef\xbb\xbf" if bom else b"") + text.encode("utf-8")


# An installer whose name has a Japanese character (版setup.exe). The server keeps its
# files under UTF-8 names, as servers do: only the name's UTF-8 bytes, percent-encoded as
# browsers send them or raw, find the file.
JAPANESE_NAME = "\u7248setup.exe"


# Pages in UTF-8: the content type's charset names it for "utf8"; a <meta> for
# "utf8meta"; a byte-order mark alone for "utf8bom".
UTF8_PAGES = {
    "utf8": utf8_page("2021/02/15"),
    "utf8meta": utf8_page("2021/02/15", head="<meta charset=\"utf-8\">"),
    "utf8bom": utf8_page("2021/02/15", bom=True),
}

def next_build():
    """The real newer installer's name, page and bytes; None when none is named."""
    path = os.environ.get("SORVANO_E2E_NEXT_INSTALLER", "")
    found = re.fullmatch(r"Sorvano-setup-(\d{4})(\d{2})(\d{2})\.exe", os.path.basename(path))
    if not found or not os.path.isfile(path):
        return None
    with open(path, "rb") as installer:
        body = installer.read()
    name = os.path.basename(path)
    return name, page("/".join(found.groups()), link="soft/" + name), body


NEXT_BUILD = next_build()

PAGES = {
    "newer": page("2021/02/15"),
    "same": page("2021/01/28"),
    "early": ("<p>(2021/02/15)</p>" + " " * 200).encode("latin-1"),
    "nolink": page("2021/02/15", link=None),
    "evil": page("2021/02/15", link="soft/..\\..\\evil.exe"),
    "device": page("2021/02/15", link="soft/CON"),
    "slow": page("2021/02/15"),
    "cut": page("2021/02/15"),
    "nolength": page("2021/02/15"),
    "silent": page("2021/02/15"),
    "gzip": page("2021/02/15"),
    "chunked": page("2021/02/15"),
    "chunkedkeep": page("2021/02/15"),
    "slowfile": page("2021/02/15"),
    "trickle": page("2021/02/15"),
    "chunkcut": page("2021/02/15"),
    "pagecut": page("2021/02/15"),
    "pausing": page("2021/02/15"),
    **UTF8_PAGES,
    "jpname": page("2021/02/15", link="soft/" + JAPANESE_NAME.encode("cp932").decode("latin-1")),
    "jpname8": utf8_page("2021/02/15").replace(b"soft/sorva57.exe", ("soft/" + JAPANESE_NAME).encode("utf-8")),
}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        sys.stderr.write("version_server: " + (format % args) + "\n")

    def send_body(self, body, length=None, pause=0.0):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        step = 64 if pause else len(body) or 1
        for start in range(0, len(body), step):
            self.wfile.write(body[start:start + step])
            self.wfile.flush()
            time.sleep(pause)

    def send_raw(self, head, body=b""):
        self.wfile.write(head.replace("\n", "\r\n").encode("latin-1") + body)
        self.wfile.flush()

    def send_gzip(self, body):
        packed = gzip.compress(body)
        self.send_raw("HTTP/1.0 200 OK\nContent-Type: text/html\nContent-Encoding: gzip\n"
                      "Content-Length: %d\n\n" % len(packed), packed)

    def send_chunked(self, body, cut=None, keep_alive=False):
        self.send_raw("HTTP/1.1 200 OK\nContent-Type: application/octet-stream\n"
                      "Transfer-Encoding: chunked\n%s\n" % ("" if keep_alive else "Connection: close\n"))
        for start in range(0, len(body) if cut is None else cut, 1000):
            chunk = body[start:start + 1000]
            self.wfile.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
            self.wfile.flush()
            time.sleep(0.01)
        if cut is None:
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
        if keep_alive:
            time.sleep(1.0)  # the line stays open after the last chunk, as a kept-alive one does

    def misbehave(self, case, rest):
        """The servers that misbehave on purpose; False for the others."""
        installer = rest.startswith("vep/soft/")
        if case == "endless" and rest == "vep/usdown.html":
            # A page that never ends.
            self.send_raw("HTTP/1.0 200 OK\nContent-Type: text/html\n\n")
            while True:
                self.wfile.write(b"<p>" + b"-" * 4093)
        elif case == "trickle" and rest == "vep/usdown.html":
            # One byte every three seconds.
            body = PAGES[case]
            self.send_raw("HTTP/1.0 200 OK\nContent-Type: text/html\nContent-Length: %d\n\n" % len(body))
            for byte in body:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(3)
        elif case == "mute":
            # Takes the request and never answers.
            time.sleep(600)
        elif case == "silent" and installer:
            # 4 000 of the 10 240 bytes, then nothing for ten minutes.
            self.send_raw("HTTP/1.0 200 OK\nContent-Length: %d\n\n" % len(INSTALLER), INSTALLER[:4000])
            time.sleep(600)
        elif case == "slowfile" and installer:
            # The whole installer in about twenty seconds.
            self.send_body(INSTALLER, pause=20.0 / (len(INSTALLER) / 64))
        elif case == "pausing" and installer:
            # The installer in ten parts, a second's pause before each of the last nine.
            self.send_raw("HTTP/1.0 200 OK\nContent-Length: %d\n\n" % len(INSTALLER))
            for start in range(0, len(INSTALLER), 1024):
                if start:
                    time.sleep(1.0)
                self.wfile.write(INSTALLER[start:start + 1024])
                self.wfile.flush()
        elif case == "gzip":
            # Compressed whatever the client asked for.
            self.send_gzip(INSTALLER if installer else PAGES[case])
        elif case == "chunked" and installer:
            self.send_chunked(INSTALLER)
        elif case == "chunkedkeep" and installer:
            self.send_chunked(INSTALLER, keep_alive=True)
        elif case == "pagecut" and rest == "vep/usdown.html":
            # Announces the whole page and hangs up in the middle of the build's date.
            body = PAGES[case]
            self.send_raw("HTTP/1.0 200 OK\nContent-Type: text/html\nContent-Length: %d\n\n" % len(body),
                          body[:body.index(b"2021/02") + 6])
        elif case == "chunkcut" and installer:
            # Chunked, and the line closes after half the installer, before the last chunk.
            self.send_chunked(INSTALLER, cut=len(INSTALLER) // 2)
        elif case in ("jpname", "jpname8") and installer:
            name = urllib.parse.unquote_to_bytes(rest[len("vep/soft/"):].encode("latin-1"))
            if name == JAPANESE_NAME.encode("utf-8"):
                self.send_body(INSTALLER)
            else:
                self.send_error(404)
        elif case in UTF8_PAGES and rest == "vep/usdown.html":
            kind = "text/html; charset=UTF-8" if case == "utf8" else "text/html"
            self.send_raw("HTTP/1.0 200 OK\nContent-Type: %s\nContent-Length: %d\n\n"
                          % (kind, len(PAGES[case])), PAGES[case])
        else:
            return False
        return True

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        case = parts[0] if parts else ""
        rest = "/".join(parts[1:])
        try:
            if self.misbehave(case, rest):
                return
        except (BrokenPipeError, ConnectionResetError):
            return
        if case == "next":
            if NEXT_BUILD is None:
                self.send_error(404, "SORVANO_E2E_NEXT_INSTALLER names no installer")
            elif rest == "vep/usdown.html":
                self.send_body(NEXT_BUILD[1])
            elif rest == "vep/soft/" + NEXT_BUILD[0]:
                self.send_body(NEXT_BUILD[2])
            else:
                self.send_error(404)
        elif case == "unauthorized":
            self.send_error(401)
        elif rest == "vep/usdown.html" and case in PAGES:
            body = PAGES[case]
            # The slow page takes about four seconds.
            self.send_body(body, pause=4.0 / (len(body) / 64) if case == "slow" else 0.0)
        elif rest.startswith("vep/soft/") and case == "cut":
            # Announces the whole installer, sends half of it and hangs up.
            self.send_body(INSTALLER[:len(INSTALLER) // 2], length=len(INSTALLER))
        elif rest.startswith("vep/soft/") and case == "nolength":
            # The whole installer, but no Content-Length: the end is where the line closes.
            self.send_response(200)
            self.end_headers()
            self.wfile.write(INSTALLER)
        elif rest.startswith("vep/soft/") and case in PAGES:
            self.send_body(INSTALLER)
        else:
            self.send_error(404)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[1], "w") as port_file:
        port_file.write(str(server.server_address[1]))
    server.serve_forever()


if __name__ == "__main__":
    main()
