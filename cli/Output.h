// Standard output as the runner writes it: every write checked, the first failure's reason kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class Output {
public:
    explicit Output(int fd);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for at least n more bytes, written at the returned place and kept with Commit.
    // Nothing is cleared or copied for it, so a trace line costs only what it writes.
    char* Room(size_t n);
    void Commit(const char* end) { used = size_t(end - block.get()); }

    bool Write(std::string_view bytes);
    // Writes what is held once it makes a good block, so a long trace needs no more memory than one.
    bool FlushIfFull() { return used < BlockBytes || Flush(); }
    // False once any write has failed; nothing is written after that.
    bool Flush();

    // The system's reason for the first failure ("No space left on device", ...); empty while all is well.
    const std::string& reason() const { return failure; }

private:
    static constexpr size_t BlockBytes = size_t(1) << 16;
    int fd;
    std::unique_ptr<char[]> block;
    size_t capacity = 0;
    size_t used = 0;
    std::string failure;
};

// Says on standard error why out could not be written; returns the exit status for that, 1.
int ReportOutputFailure(const Output& out);
