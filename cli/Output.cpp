#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

Output::Output(int fd) : fd(fd) {
    pending.reserve(BlockBytes * 2);
}

bool Output::Flush() {
    if (!failure.empty()) {
        pending.clear();
        return false;
    }
    const char* p = pending.data();
    size_t left = pending.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = std::strerror(errno);
            break;
        }
        p += n;
        left -= size_t(n);
    }
    pending.clear();
    return failure.empty();
}

bool Output::Write(std::string_view bytes) {
    pending.append(bytes);
    return FlushIfFull();
}

Output::int_type Output::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending += traits_type::to_char_type(c);
    return FlushIfFull() ? c : traits_type::eof();
}

std::streamsize Output::xsputn(const char* s, std::streamsize n) {
    return Write(std::string_view(s, size_t(n))) ? n : 0;
}

CoutTo::CoutTo(Output& out) : previous(std::cout.rdbuf(&out)) {}

CoutTo::~CoutTo() {
    std::cout.rdbuf(previous);
}

int ReportOutputFailure(const Output& out) {
    std::cerr << "corvane-run: cannot write standard output: " << out.reason() << "\n";
    return 1;
}
