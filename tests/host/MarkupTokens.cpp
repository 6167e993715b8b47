// Prints the tokens that the page reader finds in each file named, so that a
// test can hold them against another parser's: for each file a line "= FILE",
// then one line per token, "start NAME BEGIN END", "end NAME BEGIN END" or
// "comment BEGIN END", offsets in bytes.
#include "host/publish/MarkupReader.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot open the file\n";
            return 1;
        }
        const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::cout << "= " << argv[i] << '\n';
        MarkupReader reader(page);
        MarkupToken token;
        while (reader.Next(token)) {
            if (token.kind == MarkupToken::comment)
                std::cout << "comment";
            else
                std::cout << (token.kind == MarkupToken::startTag ? "start " : "end ") << token.name;
            std::cout << ' ' << token.nBegin << ' ' << token.nEnd << '\n';
        }
    }
    return 0;
}
