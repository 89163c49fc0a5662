"""What the tests' HTTP stand-ins share: a loopback server, over TLS with the
certificate and key a test made, that prints its port and serves until the
test closes its standard input.

Stand-ins outside this folder put it on their path first:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), <up>, "common"))
"""
import http.server
import ssl
import sys
import threading


def serve(handler, cert=None, key=None):
    """Serves handler on a free port of 127.0.0.1 (over TLS when cert is
    given), prints the port, and returns once standard input closes."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()  # the test closes it, or dies, when done
    server.shutdown()
