"""A loopback FTP server for the upload tests (pyftpdlib, run by Debian's
python3): one user with rights on a folder (every right unless --perm names
fewer), on 127.0.0.1 and a port of the system's choice, which it prints as
its first line once it listens.

  ftp_server.py ROOT USER PASSWORD [--fail NAME BYTES] [--keep NAME BYTES]
                [--no-replace] [--no-rename-from NAME] [--no-overwrite]
                [--perm RIGHTS] [--tls CERTIFICATE] [--quiet]

--fail: an upload whose name holds NAME fails once BYTES have arrived, as
a full disk would fail it (426, the data connection closed).
--keep: an upload whose name holds NAME keeps only its first BYTES and is
answered as complete (226), as a server that stops short without a word.
--perm: the user's rights in pyftpdlib's letters (every right when left
out), for accounts that may store but not rename, say.
--no-replace: a rename onto an existing file is refused, as some servers do.
--no-rename-from NAME: a rename of a file whose name holds NAME is refused
once the new name is given (RNTO), as a server that moved the file away.
--no-overwrite: a store onto an existing file is refused (550).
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
    parser.add_argument("--keep", nargs=2, metavar=("NAME", "BYTES"))
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--no-rename-from", metavar="NAME")
    parser.add_argument("--no-overwrite", action="store_true")
    parser.add_argument("--perm", default="elradfmwMT")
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

    class ShortDTP(DTPHandler):
        def handle_read(self):
            DTPHandler.handle_read(self)
            name, limit = options.keep
            stored = os.path.basename(getattr(self.file_obj, "name", ""))
            if (name in stored and not self.file_obj.closed
                    and self.file_obj.tell() > int(limit)):
                self.file_obj.truncate(int(limit))
                self.file_obj.seek(int(limit))

        handle_read_event = handle_read

    class RefusingFS(AbstractedFS):
        def rename(self, src, dst):
            if options.no_replace and os.path.exists(dst):
                raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
            if options.no_rename_from and options.no_rename_from in os.path.basename(src):
                raise OSError(errno.ENOENT, os.strerror(errno.ENOENT))
            AbstractedFS.rename(self, src, dst)

        def open(self, filename, mode):
            if options.no_overwrite and "w" in mode and os.path.exists(filename):
                raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
            return AbstractedFS.open(self, filename, mode)

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm=options.perm)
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
        elif options.keep:
            Handler.dtp_handler = ShortDTP
    Handler.authorizer = authorizer
    # A refused login is answered at once, not after the usual pause.
    Handler.auth_failed_timeout = 0.1
    if options.no_replace or options.no_rename_from or options.no_overwrite:
        Handler.abstracted_fs = RefusingFS
    # Every command and answer, for the tests to read; a benchmark keeps the
    # server from spending its time on them.
    logging.basicConfig(level=logging.WARNING if options.quiet else logging.DEBUG,
                        stream=sys.stderr)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
