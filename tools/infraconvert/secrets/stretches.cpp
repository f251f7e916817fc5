#include "secrets/stretches.h"

#include "secrets/words.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>

namespace infraconvert {

namespace {

bool has(std::string_view line, std::string_view text) { return line.find(text) != line.npos; }

// What ends a text that a line opens.
struct ending_t {
    std::string_view text;       // in the line that ends it
    bool whole_line = false;     // which consists of nothing else, but for blanks
    bool must_come = false;      // without such a line there is no text either
    std::string_view other = {}; // may stand in place of it
};
using opening_t = std::optional<ending_t>;

bool ends(std::string_view line, const ending_t &ending) {
    const std::string_view text = without_blanks(line);
    const auto ends_with = [&](std::string_view end) {
        return !end.empty() && (ending.whole_line ? text == end : has(text, end));
    };
    return ends_with(ending.text) || ends_with(ending.other);
}

// -----BEGIN RSA PRIVATE KEY-----
opening_t armoured_key(std::string_view line, const words_t &) {
    if (has(line, "---- BEGIN ") || has(line, "-----BEGIN "))
        return ending_t{.text = "---- END ", .other = "-----END "};
    return {};
}

// What delimits a text that begins with this: ^C, or its first character.
std::string_view delimiter_of(std::string_view text) {
    return text.substr(0, text.starts_with("^") ? 2 : 1);
}

// The line from its word of this number on; empty when it has no such word.
std::string_view from_word(std::string_view line, const words_t &words, size_t number) {
    return number < words.size() ? without_blanks(line.substr(
                                       static_cast<size_t>(words[number].data() - line.data())))
                                 : std::string_view();
}

std::string in_small_letters(std::string_view word) {
    std::string small(word);
    for (char &c : small)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return small;
}

// "banner", also shortened or in capitals.
bool is_banner(std::string_view word) {
    constexpr size_t shortest = 3;
    return word.size() >= shortest &&
           std::string_view("banner").starts_with(in_small_letters(word));
}

// banner motd #Welcome
opening_t banner(std::string_view line, const words_t &words) {
    if (words.empty() || !is_banner(words[0]))
        return {};
    const std::string_view text = from_word(line, words, 2);
    if (text.empty())
        return {};
    const std::string_view delimiter = delimiter_of(text);
    if (std::isalnum(static_cast<unsigned char>(text[0])) && words.size() == 3)
        return ending_t{
            .text = text, .whole_line = text.size() > 1, .must_come = true, .other = {}};
    if (has(text.substr(delimiter.size()), delimiter))
        return {};
    return ending_t{.text = delimiter, .other = {}};
}

bool is_comment(const words_t &words) {
    return !words.empty() && words[0].find_first_of("!#") == 0;
}

// What commands other than "banner" delimit texts with. Few, because a secret that is one of them
// hides the lines behind it too.
constexpr std::string_view common_delimiters = "#@%$^\"";

bool names_a_text(std::string_view word) {
    constexpr std::string_view last_parts[] = {"banner", "message", "prompt", "title"};
    const std::string name = in_small_letters(word);
    return std::any_of(std::begin(last_parts), std::end(last_parts),
                       [&](std::string_view part) { return name.ends_with(part); });
}

// vacant-message #Welcome
opening_t message(std::string_view line, const words_t &words) {
    bool named = false;
    for (size_t i = 0; i + 1 < words.size() && !is_comment(words); i++) {
        named = named || names_a_text(words[i]);
        const std::string_view text = from_word(line, words, i + 1);
        const std::string_view delimiter = delimiter_of(text);
        if (named && has(common_delimiters, delimiter.substr(0, 1)))
            return has(text.substr(delimiter.size()), delimiter)
                       ? opening_t()
                       : ending_t{.text = delimiter, .must_come = true, .other = {}};
    }
    return {};
}

// header login #           any command that ends with what looks like a delimiter
opening_t lone_delimiter(std::string_view line, const words_t &words) {
    if (words.size() < 2 || is_comment(words) || words.back().size() != 1 ||
        !has(common_delimiters, words.back()) ||
        line.find(words.back()) != line.rfind(words.back()))
        return {};
    return ending_t{.text = words.back(), .must_come = true, .other = {}};
}

// menu ops title ^C
opening_t caret_text(std::string_view line, const words_t &) {
    for (const std::string_view delimiter : {std::string_view("^C"), std::string_view("\x03")}) {
        size_t count = 0;
        for (size_t at = 0; (at = line.find(delimiter, at)) != line.npos; at += delimiter.size())
            count++;
        if (count % 2 == 1)
            return ending_t{.text = delimiter, .must_come = true, .other = {}};
    }
    return {};
}

struct command_text_t {
    std::string_view first_word, second_word; // empty: any
    size_t most_words;                        // more make it a command of one line
    std::string_view end, other_end;
};

constexpr size_t any_number = static_cast<size_t>(-1);

constexpr command_text_t command_texts[] = {
    {"certificate", "", any_number, "quit", "exit"},
    {"private-key", "", any_number, "quit", "exit"},
    {"public-key", "", any_number, "quit", "exit"},
    {"key-string", "", 1, "quit", "exit"},
    {"macro", "name", any_number, "@", ""},
    {"parser", "macro", any_number, "@", ""},
    {"scheduler", "job", any_number, "end-job", ""},
};

opening_t command_text(std::string_view, const words_t &words) {
    for (const command_text_t &row : command_texts) {
        if (!words.empty() && words.size() <= row.most_words && words[0] == row.first_word &&
            (row.second_word.empty() || (words.size() > 1 && words[1] == row.second_word)))
            return ending_t{
                .text = row.end, .whole_line = true, .must_come = true, .other = row.other_end};
    }
    return {};
}

constexpr opening_t (*openings[])(std::string_view line, const words_t &words) = {
    armoured_key, banner, command_text, caret_text, message, lone_delimiter};

opening_t opening_of(std::string_view line) {
    const words_t words = words_of(line);
    for (const auto opening : openings) {
        if (const opening_t found = opening(line, words))
            return found;
    }
    return {};
}

// Where texts end. One whose end must come, and does not, would be looked for up to the end of the
// configuration again and again.
class ends_t {
  public:
    explicit ends_t(const lines_t &l) : lines(l) {}

    // The number of the line at or behind `first` that ends the text; that of the last line, or
    // none, when none does.
    std::optional<size_t> of(size_t first, const ending_t &ending) {
        if (ending.must_come && ending.whole_line && !comes(first, ending.text) &&
            !comes(first, ending.other))
            return {};
        for (size_t i = first; i < lines.size(); i++) {
            if (ends(lines[i], ending))
                return i;
        }
        if (ending.must_come || lines.empty())
            return {};
        return lines.size() - 1;
    }

  private:
    // Does a line at or behind `first` consist of nothing else?
    bool comes(size_t first, std::string_view text) {
        if (last_places.empty()) {
            for (size_t i = 0; i < lines.size(); i++)
                last_places[without_blanks(lines[i])] = i;
        }
        const auto last = last_places.find(text);
        return !text.empty() && last != last_places.end() && last->second >= first;
    }

    const lines_t &lines;
    std::unordered_map<std::string_view, size_t> last_places;
};

} // namespace

std::vector<bool> lines_within_texts(const lines_t &lines) {
    std::vector<bool> within(lines.size());
    ends_t ends_of_texts(lines);
    for (size_t i = 0; i < lines.size(); i++) {
        const opening_t opening = opening_of(lines[i]);
        const auto last = opening ? ends_of_texts.of(i + 1, *opening) : std::nullopt;
        if (!last)
            continue;
        within[i] = armoured_key(lines[i], {}).has_value();
        for (size_t inside = i + 1; inside <= *last; inside++)
            within[inside] = true;
        i = *last;
    }
    return within;
}

} // namespace infraconvert
