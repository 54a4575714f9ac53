// Standard output as the runner writes it: every write checked, the first failure's reason kept.
#pragma once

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

    // The buffer callers append to; Flush (or FlushIfFull) hands it to the system.
    std::string& buffer() { return pending; }
    // Writes the buffer once it holds a good block, so a long trace needs no more memory than one.
    bool FlushIfFull() { return pending.size() < BlockBytes || Flush(); }
    // False once any write has failed; nothing is written after that.
    bool Flush();
    bool Write(std::string_view bytes);

    // The system's reason for the first failure ("No space left on device", ...); empty while all is well.
    const std::string& reason() const { return failure; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return Flush() ? 0 : -1; }

private:
    static constexpr size_t BlockBytes = size_t(1) << 16;
    int fd;
    std::string pending;
    std::string failure;
};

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

// Says on standard error why out could not be written; returns the exit status for that, 1.
int ReportOutputFailure(const Output& out);
