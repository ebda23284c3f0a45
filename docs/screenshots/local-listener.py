# A local port that takes every connection and answers each request with the server clock's JSON: the
# game has "internet" and a clock at 1700003600 without leaving the machine. Prints the port it took.
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(64)
print(s.getsockname()[1], flush=True)
body = b"{\"status\":\"ok\",\"timestamp\":1700003600}"
while True:
    c = s.accept()[0]; c.settimeout(0.2)
    try:
        if c.recv(4096): c.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(body) + body)
    except OSError: pass
    c.close()
