// Standard output as the runner writes it: every write checked, the first failure's reason kept.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

// Also a stream buffer, so what the core prints on std::cout ("File Error", an invalid
// input report) lands in order among the JSON lines and under the same checks.
class Output final : public std::streambuf {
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

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return Flush() ? 0 : -1; }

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

// Points std::cout at an Output for its lifetime.
class CoutTo {
public:
    explicit CoutTo(Output& out);
    ~CoutTo();
    CoutTo(const CoutTo&) = delete;
    CoutTo& operator=(const CoutTo&) = delete;

private:
    std::streambuf* previous;
};
