"""A loopback FTP server for the upload tests (pyftpdlib, run by Debian's
python3): one user with every right on a folder, on 127.0.0.1 and a port of
the system's choice, which it prints as its first line once it listens.

  ftp_server.py ROOT USER PASSWORD [--fail NAME BYTES] [--no-replace]
                [--tls CERTIFICATE] [--quiet]

--fail: an upload whose name holds NAME fails once BYTES have arrived, as
a full disk would fail it (426, the data connection closed).
--no-replace: a rename onto an existing file is refused, as some servers do.
--tls: commands and data must be protected with TLS (AUTH TLS), with the
certificate and key in one PEM file.
--quiet: warnings only, rather than every command and answer.
"""

import argparse
import errno
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--fail", nargs=2, metavar=("NAME", "BYTES"))
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--tls", metavar="CERTIFICATE")
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()

    class FailingDTP(DTPHandler):
        def handle_read(self):
            DTPHandler.handle_read(self)
            name, limit = options.fail
            stored = os.path.basename(getattr(self.file_obj, "name", ""))
            if name in stored and self.tot_bytes_received >= int(limit):
                self._resp = ("426 No space left on device; transfer aborted.",
                              logging.warning)
                self.close()

        # The loop calls it under this name.
        handle_read_event = handle_read

    class NoReplaceFS(AbstractedFS):
        def rename(self, src, dst):
            if os.path.exists(dst):
                raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
            AbstractedFS.rename(self, src, dst)

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    if options.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class Handler(TLS_FTPHandler):
            pass

        Handler.certfile = options.tls
        Handler.tls_control_required = True
        Handler.tls_data_required = True
        Handler.dtp_handler = TLS_DTPHandler
    else:
        class Handler(FTPHandler):
            pass

        if options.fail:
            Handler.dtp_handler = FailingDTP
    Handler.authorizer = authorizer
    # A refused login is answered at once, not after the usual pause.
    Handler.auth_failed_timeout = 0.1
    if options.no_replace:
        Handler.abstracted_fs = NoReplaceFS
    # Every command and answer, for the tests to read; a benchmark keeps the
    # server from spending its time on them.
    logging.basicConfig(level=logging.WARNING if options.quiet else logging.DEBUG,
                        stream=sys.stderr)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
