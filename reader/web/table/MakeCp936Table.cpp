// SPDX-License-Identifier: MIT
// Writes the code page 936 tables of the web's codec as a C++ source, both directions taken from
// the build machine's iconv ("GBK", as the Linux codec uses it): every single byte and every byte
// pair with a lead byte of 0x80 and up decoded, every code point encoded.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The conversion of the whole input, or an empty string where iconv refuses any of it.
std::string Convert(iconv_t cd, const std::string& in)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[64];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
    return {buffer, sizeof buffer - outLeft};
}

// The one code point a UTF-8 text holds, or -1.
long OneCodePoint(const std::string& s)
{
    if (s.empty()) return -1;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    long cp = 0;
    std::size_t n = 0;
    if (b(0) < 0x80) cp = b(0), n = 1;
    else if ((b(0) & 0xE0) == 0xC0) cp = b(0) & 0x1F, n = 2;
    else if ((b(0) & 0xF0) == 0xE0) cp = b(0) & 0x0F, n = 3;
    else if ((b(0) & 0xF8) == 0xF0) cp = b(0) & 0x07, n = 4;
    else return -1;
    if (s.size() != n) return -1;
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(i) & 0x3F);
    return cp;
}

std::string Utf8(long cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    iconv_t toUtf8 = iconv_open("UTF-8", "GBK");
    iconv_t fromUtf8 = iconv_open("GBK", "UTF-8");
    // iconv_open's failure is the pointer (iconv_t)-1.
    auto* const failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    if (toUtf8 == failed || fromUtf8 == failed) {
        std::fprintf(stderr, "this iconv has no GBK\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    std::fprintf(out, "// Made by MakeCp936Table from this build machine's iconv; not to be edited.\n");
    std::fprintf(out, "#include \"reader/web/table/Cp936Table.h\"\n\nnamespace ovrin::cp936 {\n\n");

    // Single bytes: the code point, or 0xFFFF where the byte alone is no character.
    std::fprintf(out, "const std::uint16_t kSingle[256] = {");
    for (int b = 0; b < 256; ++b) {
        const long cp = b == 0 ? 0 : OneCodePoint(Convert(toUtf8, std::string(1, static_cast<char>(b))));
        std::fprintf(out, "%s%ld,", b % 16 ? "" : "\n", cp < 0 || cp > 0xFFFE ? 0xFFFFL : cp);
    }
    std::fprintf(out, "\n};\n\n");

    // Pairs with a lead byte of 0x80 and up: the code point, or 0 where the pair is none.
    std::fprintf(out, "const std::uint16_t kPair[128 * 256] = {");
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail) {
            std::string in{static_cast<char>(lead), static_cast<char>(trail)};
            long cp = OneCodePoint(Convert(toUtf8, in));
            if (cp > 0xFFFF) {
                std::fprintf(stderr, "%02X%02X decodes beyond the first plane\n", lead, trail);
                return 1;
            }
            std::fprintf(out, "%s%ld,", trail % 32 ? "" : "\n", cp < 0 ? 0L : cp);
        }
    }
    std::fprintf(out, "\n};\n\n");

    // Every code point that encodes, in order, with its bytes (one byte: 0x00XX).
    std::vector<std::pair<long, unsigned>> encoded;
    for (long cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string bytes = Convert(fromUtf8, Utf8(cp));
        if (bytes.empty() || bytes.size() > 2) continue;
        unsigned value = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 2) value = (value << 8) | static_cast<unsigned char>(bytes[1]);
        if (cp > 0xFFFF) {
            std::fprintf(stderr, "U+%lX encodes: the table holds the first plane only\n", cp);
            return 1;
        }
        encoded.emplace_back(cp, value);
    }
    std::fprintf(out, "const std::size_t kEncodedCount = %zu;\n", encoded.size());
    std::fprintf(out, "const Encoded kEncoded[%zu] = {", encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i)
        std::fprintf(out, "%s{%ld,%u},", i % 8 ? "" : "\n", encoded[i].first, encoded[i].second);
    std::fprintf(out, "\n};\n\n}  // namespace ovrin::cp936\n");
    iconv_close(toUtf8);
    iconv_close(fromUtf8);
    return std::fclose(out) == 0 ? 0 : 1;
}
