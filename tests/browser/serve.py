"""Serves the page's folder on http://127.0.0.1:PORT/ (a random free port from 20000 to
60000) until Ctrl+C: scripts/web.sh serve."""

import sys
import time

from static_server import StaticServer


def main():
    server = StaticServer(sys.argv[1])
    print(f"Septet: {server.url}  (Ctrl+C stops)", flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        server.close()


if __name__ == "__main__":
    main()
