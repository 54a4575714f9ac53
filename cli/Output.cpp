/*
 * Collects output in one memory block and passes it to a file descriptor in large writes. Callers
 * either use Write or fill the place Room returns and then Commit its end; Flush empties the block
 * and remembers the first failure.
 */
#include "cli/Output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

// Twice a block: after FlushIfFull fewer than 65536 bytes are held, so another 65536 fit without
// growing.
Output::Output(int fd) : fd(fd), block(new char[BlockBytes * 2]), capacity(BlockBytes * 2) {}

char* Output::Room(size_t n) {
    if (capacity - used < n) {
        // Only a line longer than a block gets here, and then once.
        const size_t grown = std::max(capacity * 2, used + n);
        std::unique_ptr<char[]> larger(new char[grown]);
        std::memcpy(larger.get(), block.get(), used);
        block = std::move(larger);
        capacity = grown;
    }
    return block.get() + used;
}

bool Output::Write(std::string_view bytes) {
    char* at = Room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    Commit(at + bytes.size());
    return FlushIfFull();
}

bool Output::Flush() {
    const char* p = block.get();
    size_t left = used;
    // Reset before writing, so a failed flush drops what was held and the block cannot pile up.
    used = 0;
    if (!failure.empty()) return false;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = std::strerror(errno);
            return false;
        }
        // write may take only part of the bytes; the loop goes on with the rest.
        p += n;
        left -= size_t(n);
    }
    return true;
}

int ReportOutputFailure(const Output& out) {
    std::cerr << "corvane-run: cannot write standard output: " << out.reason() << "\n";
    return 1;
}
