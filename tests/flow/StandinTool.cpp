// A stand-in for a vendor tool. It works through its arguments in order and
// does what the recognised ones say; everything else (the tool's real
// switches) is accepted and ignored. A switch may be written with one dash or
// two.
//
//   --say TEXT          TEXT and a line feed on standard output
//   --raw TEXT          TEXT on standard output with \r \n \t \\ \xHH decoded
//   --err TEXT          TEXT and a line feed on standard error
//   --lines N           N numbered lines of 100 characters (a flood of output)
//   --sleep MS          sleep
//   --write FILE        create FILE
//   --args-to FILE      every argument, each ended by a NUL byte, into FILE
//   --cwd-to FILE       the working folder into FILE
//   --env-to NAME FILE  the value of environment variable NAME into FILE
//   --spawn-sleeper FILE  start a helper that writes its pid into FILE and
//                       sleeps for a minute, holding the output open
//   --ignore-term       ignore SIGTERM from here on
//   --exit N            end at once with exit code N
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) std::exit(70);
        done += static_cast<size_t>(n);
    }
}

void WriteFile(const char* path, const std::string& content) {
    FILE* f = std::fopen(path, "wb");
    if (!f) std::exit(71);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

std::string Decode(const char* s) {
    std::string r;
    for (; *s; ++s) {
        if (*s != '\\' || !s[1]) {
            r += *s;
            continue;
        }
        ++s;
        switch (*s) {
        case 'r': r += '\r'; break;
        case 'n': r += '\n'; break;
        case 't': r += '\t'; break;
        case 'x': {
            const char hex[3] = {s[1], s[1] ? s[2] : '\0', '\0'};
            r += static_cast<char>(std::strtol(hex, nullptr, 16));
            s += 2;
            break;
        }
        default: r += *s;
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) == 0)
            a.erase(0, 2);
        else if (a.rfind("-", 0) == 0)
            a.erase(0, 1);
        else
            continue;
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        if (a == "say" && hasValue) {
            WriteAll(1, std::string(value) + "\n");
            ++i;
        } else if (a == "raw" && hasValue) {
            WriteAll(1, Decode(value));
            ++i;
        } else if (a == "err" && hasValue) {
            WriteAll(2, std::string(value) + "\n");
            ++i;
        } else if (a == "lines" && hasValue) {
            const int n = std::atoi(value);
            for (int k = 0; k < n; ++k) {
                std::string line = std::to_string(k);
                line.resize(100, '.');
                WriteAll(1, line + "\n");
            }
            ++i;
        } else if (a == "sleep" && hasValue) {
            usleep(static_cast<useconds_t>(std::atoi(value)) * 1000u);
            ++i;
        } else if (a == "write" && hasValue) {
            WriteFile(value, "output\n");
            ++i;
        } else if (a == "args-to" && hasValue) {
            std::string all;
            for (int k = 1; k < argc; ++k) {
                all += argv[k];
                all += '\0';
            }
            WriteFile(value, all);
            ++i;
        } else if (a == "cwd-to" && hasValue) {
            char cwd[4096];
            WriteFile(value, getcwd(cwd, sizeof cwd) ? cwd : "");
            ++i;
        } else if (a == "env-to" && i + 2 < argc) {
            const char* v = std::getenv(argv[i + 1]);
            WriteFile(argv[i + 2], v ? v : "<unset>");
            i += 2;
        } else if (a == "spawn-sleeper" && hasValue) {
            const std::string pidFile = value;
            const pid_t pid = fork();
            if (pid == 0) {
                // Whole or not at all: the tool may be stopped while the
                // helper writes.
                const std::string part = pidFile + ".part";
                WriteFile(part.c_str(), std::to_string(getpid()));
                if (std::rename(part.c_str(), pidFile.c_str()) != 0) _exit(72);
                sleep(60);
                _exit(0);
            }
            // Wait until the helper has told its pid.
            for (int k = 0; k < 500 && access(pidFile.c_str(), F_OK) != 0; ++k)
                usleep(10000);
            ++i;
        } else if (a == "ignore-term") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (a == "exit" && hasValue) {
            return std::atoi(value);
        }
    }
    return 0;
}
