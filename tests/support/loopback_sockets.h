// The few socket calls the tests' stand-in servers use, the same on both systems: a socket is
// held as an int, and on Windows Winsock is started before the first one is made.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <stdexcept>

namespace sockets {

#ifdef _WIN32
constexpr int NoSignal = 0;
constexpr int ShutBoth = SD_BOTH;
inline int close(int fd) { return ::closesocket(SOCKET(fd)); }
inline int poll(pollfd *p, unsigned n, int ms) { return ::WSAPoll(p, ULONG(n), ms); }
inline void up()
{
    static const bool started = [] {
        WSADATA d;
        return ::WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }();
    if (!started) throw std::runtime_error("no sockets");
}
#else
constexpr int NoSignal = MSG_NOSIGNAL;
constexpr int ShutBoth = SHUT_RDWR;
inline int close(int fd) { return ::close(fd); }
inline int poll(pollfd *p, unsigned n, int ms) { return ::poll(p, nfds_t(n), ms); }
inline void up() {}
#endif

// A TCP socket (after starting the sockets where that is needed).
inline int tcp()
{
    up();
    return int(::socket(AF_INET, SOCK_STREAM, 0));
}

// A poll entry waiting for `fd` to be readable.
inline pollfd readable(int fd)
{
    pollfd p{};
    p.fd = decltype(p.fd)(fd);
    p.events = POLLIN;
    return p;
}

} // namespace sockets
