// A relay between the program and the throwaway server that can break the connection at the
// moment a save is most fragile: the client has sent COMMIT and has not yet had the reply.
// Either the server never gets the COMMIT (nothing saved), or it gets it and answers, and the
// answer is dropped with the connection (saved, and the client cannot know). Every other
// connection and statement passes through unchanged.
#pragma once

#include "app/data/database.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CommitCutter {
public:
    enum class Cut { None, BeforeServer, AfterServer };

    // Listens on a free loopback port and relays to the server of `server`.
    explicit CommitCutter(const BookLocation &server);
    ~CommitCutter();
    CommitCutter(const CommitCutter &) = delete;
    CommitCutter &operator=(const CommitCutter &) = delete;

    // The same book, reached through the relay.
    BookLocation location() const;
    // The next COMMIT any client sends is cut this way; later ones pass.
    void cutNextCommit(Cut how) { armed_ = int(how); }
    // True once the armed cut has happened.
    bool cutDone() const { return armed_ == int(Cut::None) && cuts_ > 0; }

private:
    void acceptLoop();
    void relay(int client);

    BookLocation server_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> armed_{int(Cut::None)};
    std::atomic<int> cuts_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> relays_;
};
