// portload: uploads one raw image file into the board's RAM through ferrule and restarts the board,
// or only resets it. Everything goes to standard output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/ferrule.h"

namespace {

bool g_isPercentShown = false;

void show_progress(unsigned short done, unsigned short total)
{
    if (total == 0)
        return;
    if (g_isPercentShown)
        std::printf("\b\b\b\b\b");
    std::printf("% 3d %%", done * 100 / total);
    std::fflush(stdout);
    g_isPercentShown = true;
}

// The part of the program's path after its last separator; Windows paths use "\", ours "/".
std::string ProgramName(const char* firstWord)
{
    constexpr std::size_t kLongestWord = 299;
    std::string word = firstWord != nullptr ? firstWord : "portload";
    if (word.size() > kLongestWord)
        word.resize(kLongestWord);
    const std::size_t separator = word.find_last_of("\\/");
    return separator == std::string::npos ? word : word.substr(separator + 1);
}

int Usage(const char* firstWord)
{
    const std::string name = ProgramName(firstWord);
    std::printf("\n\n");
    std::printf("\n use: %s binary_file 0/1/2 1..255\n", name.c_str());
    std::printf("\n  or: %s r 0/1/2\n", name.c_str());
    std::printf("\n     -binary_file: file for upload");
    std::printf("\n     -r          : call reset");
    std::printf("\n     -0/1/2      : 0=(278h) / 1=(378h) / 2=(3BCh)");
    std::printf("\n     -1..255     : upload-speed (1=quick .. 255=very slow)\n\n");
    std::printf("%43sV1.02\n", "");
    return 0;
}

// reset() has no result: a failure shows as a new last-error text.
void ResetBoard()
{
    std::printf("reset on %hxh", set_Port(3));
    std::fflush(stdout);
    const std::string errorBefore = get_LastError();
    reset();
    if (errorBefore != get_LastError())
        std::printf("\n%s\n\n", get_LastError());
    else
        std::printf(" ready\n\n");
}

int Upload(const char* fileName, const char* portIndex, const char* speed)
{
    set_Port(static_cast<unsigned char>(std::atoi(portIndex)));
    std::printf("use port %hX\n", set_Port(255));
    if (read_file(fileName) == 0) {
        std::printf("%s\n", get_LastError());
    } else {
        setCallback(show_progress);
        set_delay(static_cast<unsigned char>(std::atoi(speed)));
        std::printf("read %d bytes [%hX]\n", get_bufsize(), get_chsum());
        // The port may be missing or taken: say so rather than pretend the upload happened.
        if (write_ram() == 0)
            std::printf("%s%s\n", g_isPercentShown ? "\n" : "", get_LastError());
    }
    std::printf("\n");
    ResetBoard();
    return 1;
}

int ResetOnly(const char* portIndex)
{
    set_Port(static_cast<unsigned char>(std::atoi(portIndex)));
    set_delay(32);
    ResetBoard();
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4)
        return Upload(argv[1], argv[2], argv[3]);
    if (argc == 3 && argv[1][0] == 'r')
        return ResetOnly(argv[2]);
    return Usage(argc > 0 ? argv[0] : nullptr);
}
