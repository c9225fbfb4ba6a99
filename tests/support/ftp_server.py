"""A loopback FTP server for the upload tests (pyftpdlib, run by Debian's
python3): one user with rights on a folder (every right unless --perm names
fewer), on 127.0.0.1 and a port of the system's choice, which it prints as
its first line once it listens. Names are bytes, as a Linux server keeps
them: a name that is not UTF-8 reaches the disk as it was sent.

  ftp_server.py ROOT USER PASSWORD [--fail NAME BYTES] [--keep NAME BYTES]
                [--no-replace] [--no-rename-from NAME] [--no-rename-back]
                [--no-rnto] [--no-overwrite] [--no-dot-stor] [--atomic]
                [--size-once] [--list-first COUNT] [--nfd-listing]
                [--backslash] [--perm RIGHTS] [--tls CERTIFICATE] [--quiet]

--fail: an upload whose name holds NAME fails once BYTES have arrived, as
a full disk would fail it (426, the data connection closed).
--keep: an upload whose name holds NAME keeps only its first BYTES and is
answered as complete (226), as a server that stops short without a word.
--perm: the user's rights in pyftpdlib's letters (every right when left
out), for accounts that may store but not rename, say.
--no-replace: a rename onto an existing file is refused, as some servers do.
--no-rename-from NAME: a rename of a file whose name holds NAME is refused
once the new name is given (RNTO), as a server that moved the file away.
--no-rename-back: a file that a rename made is not renamed again.
--no-rnto: every rename is refused once the new name is given, as servers
that check the right at RNTO.
--no-overwrite: a store onto an existing file is refused (550).
--no-dot-stor: a store of a name starting with "." is refused (553), as
hosting servers that forbid dot files.
--atomic: a store goes into a file of its own and takes its name only when
whole; a broken one leaves the old file as it was.
--size-once: SIZE is answered once, then refused.
--list-first COUNT: a listing gives the first COUNT names only.
--nfd-listing: a listing gives the names in Unicode's NFD.
--backslash: "\\" in a path separates levels, as on Windows servers.
--tls: commands and data must be protected with TLS (AUTH TLS), with the
certificate and key in one PEM file.
--quiet: warnings only, rather than every command and answer.
"""

import argparse
import errno
import logging
import os
import sys
import unicodedata

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

# Where --atomic keeps a store until it is whole.
ATOMIC_PREFIX = ".incoming."


def refused():
    return OSError(errno.EACCES, os.strerror(errno.EACCES))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--fail", nargs=2, metavar=("NAME", "BYTES"))
    parser.add_argument("--keep", nargs=2, metavar=("NAME", "BYTES"))
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--no-rename-from", metavar="NAME")
    parser.add_argument("--no-rename-back", action="store_true")
    parser.add_argument("--no-rnto", action="store_true")
    parser.add_argument("--no-overwrite", action="store_true")
    parser.add_argument("--no-dot-stor", action="store_true")
    parser.add_argument("--atomic", action="store_true")
    parser.add_argument("--size-once", action="store_true")
    parser.add_argument("--list-first", type=int, metavar="COUNT")
    parser.add_argument("--nfd-listing", action="store_true")
    parser.add_argument("--backslash", action="store_true")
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

    renamed = set()  # what renames made, for --no-rename-back

    class BehavingFS(AbstractedFS):
        def ftpnorm(self, ftppath):
            if options.backslash:
                ftppath = ftppath.replace("\\", "/")
            return AbstractedFS.ftpnorm(self, ftppath)

        def rename(self, src, dst):
            if options.no_replace and os.path.exists(dst):
                raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
            if options.no_rename_from and options.no_rename_from in os.path.basename(src):
                raise OSError(errno.ENOENT, os.strerror(errno.ENOENT))
            if options.no_rnto or (options.no_rename_back and src in renamed):
                raise refused()
            AbstractedFS.rename(self, src, dst)
            renamed.add(dst)

        def open(self, filename, mode):
            if options.no_overwrite and "w" in mode and os.path.exists(filename):
                raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
            if options.atomic and "w" in mode:
                folder, name = os.path.split(filename)
                filename = os.path.join(folder, ATOMIC_PREFIX + name)
            return AbstractedFS.open(self, filename, mode)

        def listdir(self, path):
            names = sorted(AbstractedFS.listdir(self, path))
            if options.nfd_listing:
                names = [unicodedata.normalize("NFD", name) for name in names]
            return names[:options.list_first]

    class Behaviours:
        sizes_answered = 0

        def ftp_STOR(self, file, mode="w"):
            if options.no_dot_stor and os.path.basename(file).startswith("."):
                self.respond("553 Dot files are not allowed.")
                return None
            return super().ftp_STOR(file, mode)

        def ftp_SIZE(self, path):
            if options.size_once and self.sizes_answered:
                self.respond("550 SIZE not allowed.")
                return
            self.sizes_answered += 1
            super().ftp_SIZE(path)

        def on_file_received(self, file):
            folder, name = os.path.split(file)
            if options.atomic and name.startswith(ATOMIC_PREFIX):
                os.replace(file, os.path.join(folder, name[len(ATOMIC_PREFIX):]))

        def on_incomplete_file_received(self, file):
            if options.atomic and os.path.basename(file).startswith(ATOMIC_PREFIX):
                os.remove(file)

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm=options.perm)
    if options.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class Handler(Behaviours, TLS_FTPHandler):
            pass

        Handler.certfile = options.tls
        Handler.tls_control_required = True
        Handler.tls_data_required = True
        Handler.dtp_handler = TLS_DTPHandler
    else:
        class Handler(Behaviours, FTPHandler):
            pass

        if options.fail:
            Handler.dtp_handler = FailingDTP
        elif options.keep:
            Handler.dtp_handler = ShortDTP
    Handler.authorizer = authorizer
    Handler.abstracted_fs = BehavingFS
    Handler.unicode_errors = "surrogateescape"
    # A refused login is answered at once, not after the usual pause.
    Handler.auth_failed_timeout = 0.1
    # Every command and answer, for the tests to read; a benchmark keeps the
    # server from spending its time on them.
    logging.basicConfig(level=logging.WARNING if options.quiet else logging.DEBUG,
                        stream=sys.stderr)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
