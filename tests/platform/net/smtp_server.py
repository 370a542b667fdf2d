#!/usr/bin/python3
"""SMTP server for the mail tests, on 127.0.0.1.

Modes: "implicit" (TLS from the first byte), "starttls" (plain greeting, STARTTLS
required before anything else), "plain" (no TLS offered at all).
AUTH LOGIN accepts only --user/--password; a wrong pair gets 535, or with
--auth-fail close the connection is closed without a reply. Recipients named with --refuse get
"550 5.1.1 mailbox unavailable"; recipients named with --stall never get a reply.
Every accepted message is written to --outdir as NNN.eml (the bytes received) and
NNN.json (envelope and the message decoded by Python's own e-mail parser).
Prints "PORT <n>" once it accepts connections; ends on SIGTERM, when the process
that started it ends, or after ten minutes.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def summary(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    out = {
        "subject": str(msg["Subject"] or ""),
        "from": [[a.display_name, a.addr_spec] for a in msg["From"].addresses] if msg["From"] else [],
        "to": [[a.display_name, a.addr_spec] for a in msg["To"].addresses] if msg["To"] else [],
        "has_date": msg["Date"] is not None,
        "content_type": msg.get_content_type(),
        "parts": [],
    }
    for part in (msg.walk() if msg.is_multipart() else [msg]):
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        out["parts"].append({
            "content_type": part.get_content_type(),
            "charset": part.get_content_charset() or "",
            "disposition": part.get_content_disposition() or "",
            "filename": part.get_filename() or "",
            "bytes_b64": base64.b64encode(payload).decode("ascii"),
            "text": part.get_content() if part.get_content_maintype() == "text" else "",
        })
    return out


class Handler:
    def __init__(self, outdir, refuse, stall):
        self.outdir, self.refuse, self.stall = outdir, set(refuse), set(stall)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refuse:
            return "550 5.1.1 mailbox unavailable"
        if address in self.stall:
            await asyncio.sleep(3600)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.outdir, "%03d" % self.count)
        raw = envelope.original_content or envelope.content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": (session.auth_data.login.decode("utf-8", "replace")
                      if isinstance(session.auth_data, LoginPassword) else ""),
        }
        try:
            info["message"] = summary(raw)
        except Exception as e:  # the test shows what went wrong
            info["parse_error"] = repr(e)
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 Message accepted for delivery"


def main():
    warnings.simplefilter("ignore", DeprecationWarning)  # aiosmtpd's own notices
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=["implicit", "starttls", "plain"], required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--auth-fail", choices=["reply", "close"], default="reply")
    p.add_argument("--outdir", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--stall", action="append", default=[])
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode("utf-8", "replace") == a.user
              and auth_data.password.decode("utf-8", "replace") == a.password)
        if ok:
            return AuthResult(success=True, auth_data=auth_data)
        if a.auth_fail == "close":  # some servers drop the connection instead of answering
            server.transport.close()
            return AuthResult(success=False, handled=True)
        return AuthResult(success=False, handled=False)  # "535 5.7.8 Authentication credentials invalid"

    ctx = None
    if a.mode != "plain":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
    kw = dict(hostname="127.0.0.1", authenticator=authenticator, auth_exclude_mechanism=["PLAIN"])
    if a.mode == "implicit":
        kw.update(ssl_context=ctx, auth_require_tls=False)
    elif a.mode == "starttls":
        kw.update(tls_context=ctx, require_starttls=True, auth_require_tls=True)
    else:
        kw.update(auth_require_tls=False)

    handler = Handler(a.outdir, a.refuse, a.stall)
    for _ in range(1 if a.port else 20):  # another process may take the port between probing and binding
        port = a.port or free_port()
        ctl = Controller(handler, port=port, **kw)
        try:
            ctl.start()
            break
        except Exception:
            continue
    else:
        sys.exit("no port to listen on")

    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    signal.signal(signal.SIGINT, lambda *_: done.set())
    print("PORT %d" % port, flush=True)
    # never outlive the test that started it
    parent = os.getppid()
    for _ in range(600):
        if done.wait(1.0) or os.getppid() != parent:
            break
    ctl.stop()


if __name__ == "__main__":
    main()
