// snmp-server user u g auth md5 SECRET priv aes-128 SECRET
//     becomes
// snmp-server user u g auth md5 <masked> priv aes-128 <masked>
//
// Read word by word: lines may be as long as files, and expressions are slow and recurse on them.

#include "base/secrets.h"

#include "base/diff.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace infraconvert {

namespace {

constexpr std::string_view replacement = "<masked>", blanks = " \t\r\n";

// A word of the line, without blanks. `core` is what it is compared by: in small letters, without
// the quotes, the "text=" and the colon that messages put around words.
struct word_t {
    size_t start, end;
    std::string core;
};
using words_t = std::vector<word_t>;

std::string core_of(std::string_view word) {
    const size_t around = word.find_last_of("\"'=([{<");
    std::string core(word.substr(around == word.npos ? 0 : around + 1));
    std::transform(core.begin(), core.end(), core.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (core.ends_with(':'))
        core.pop_back();
    return core;
}

words_t words_of(std::string_view line) {
    words_t words;
    for (size_t at = 0; (at = line.find_first_not_of(blanks, at)) != line.npos;) {
        const size_t end = std::min(line.find_first_of(blanks, at), line.size());
        words.push_back({at, end, core_of(line.substr(at, end - at))});
        at = end;
    }
    return words;
}

// Lists are words with a blank on either side of each.
bool lists(std::string_view list, const std::string &word) {
    return !word.empty() && list.find(' ' + word + ' ') != list.npos;
}

struct secret_t {
    std::string_view context;  // how a word further in front begins; empty: any
    std::string_view keywords; // the secret stands behind one of these,
    size_t arguments;          // after so many words of any kind,
    std::string_view skipped;  // and after any of these, and the number of the secret's form
    std::string_view harmless; // that stand here are no secrets
};

constexpr std::string_view digests =
    " md5 sha sha1 sha-1 sha224 sha-224 sha256 sha-256 sha384 sha-384 "
    "sha512 sha-512 ";
constexpr std::string_view ciphers =
    " aes aes-cbc aes-128 aes-192 aes-256 aes128 aes192 aes256 des "
    "des56 3des null 128 192 256 ";

constexpr secret_t secrets[] = {
    {"", " password passwd secret passphrase area-password domain-password wpa-passphrase ", 0,
     " encrypted hash level clear ascii hex ", " strength-check encryption length secure-mode "},
    {"", " shared-secret key-string key-octet-string ", 0, " encrypted ", ""},
    {"", " pre-shared-key ", 0, " local remote ascii-text hexadecimal ", " address hostname "},
    {"", " key server-key auth-key hmac-key ", 0, "",
     " chain config-key generate param import export zeroize rsa dsa ecdsa "},
    {"", " config-key ", 0, " password-encrypt ascii ", ""},
    {"", " wpa-psk psk set-key ", 0, " ascii hex ", " set-key "},
    {"snmp-server", " community community-map ", 0, "", ""},
    {"snmp-server", " host ", 1, " trap traps inform informs version 2c ",
     " auth noauth priv vrf use-vrf filter-vrf source-interface udp-port "},
    {"auth", digests, 0, "", " key-string key-chain "},
    {"message-digest-key", digests, 0, "", ""},
    {"ipsec", digests, 0, "", ""},
    {"ipsec", " esp ", 0, ciphers, ""},
    {"auth", " priv ", 0, ciphers, ""},
    {"authentication", " text ", 0, "", ""},
    {"ospf", " authentication-key ", 0, "", ""},
    {"virtual-link", " authentication-key ", 0, "", ""},
    {"standby", " authentication ", 0, "", " md5 text "},
    {"vrrp", " authentication ", 0, "", " md5 text "},
};

bool is_number(const std::string &word) {
    return !word.empty() && word.find_first_not_of("0123456789") == word.npos;
}

// The first word that may be a keyword of the secret: one behind its context.
size_t first_keyword(const words_t &words, std::string_view context) {
    if (context.empty())
        return 0;
    const auto found = std::find_if(words.begin(), words.end(), [&](const word_t &word) {
        return word.core.starts_with(context);
    });
    return std::min(static_cast<size_t>(found - words.begin()) + 1, words.size());
}

// The number of the secret that stands behind this keyword; that of no word when there is none.
size_t secret_behind(const words_t &words, size_t keyword, const secret_t &secret) {
    if (!lists(secret.keywords, words[keyword].core))
        return words.size();
    size_t at = keyword + 1 + secret.arguments;
    for (; at + 1 < words.size(); at++) {
        const std::string &word = words[at].core;
        const bool form = is_number(word) && (word.size() == 1 || words[at - 1].core == "level");
        if (!form && !lists(secret.skipped, word))
            break;
    }
    // A short number at the end of the line is that of a key, whose text stands further down.
    const bool names_key = words[keyword].core == "key" && at + 1 == words.size() &&
                           is_number(words[at].core) && words[at].core.size() <= 3;
    if (at >= words.size() || names_key || lists(secret.harmless, words[at].core))
        return words.size();
    return at;
}

struct stretch_t {
    size_t start, end;
};

// The word, or all up to the closing quote.
stretch_t stretch_of(std::string_view line, const word_t &word) {
    stretch_t stretch = {word.start, word.end};
    if (line[word.start] == '"') {
        const size_t quote = line.find('"', word.start + 1);
        if (quote != line.npos)
            stretch.end = std::max(stretch.end, quote + 1);
    }
    return stretch;
}

// The password within SCHEME://USER:PASSWORD@HOST; empty when there is none.
stretch_t password_in_address(std::string_view line, const word_t &word) {
    constexpr std::string_view separator = "://";
    const std::string_view text = line.substr(word.start, word.end - word.start);
    const size_t scheme = text.find(separator), host = text.find_last_of('@');
    if (scheme == text.npos || host == text.npos)
        return {0, 0};
    const size_t user = text.find(':', scheme + separator.size());
    return user < host ? stretch_t{word.start + user + 1, word.start + host} : stretch_t{0, 0};
}

std::vector<stretch_t> secrets_in(std::string_view line) {
    const words_t words = words_of(line);
    std::vector<stretch_t> found;
    for (const word_t &word : words)
        found.push_back(password_in_address(line, word));
    for (const secret_t &secret : secrets) {
        for (size_t i = first_keyword(words, secret.context); i < words.size(); i++) {
            const size_t at = secret_behind(words, i, secret);
            if (at < words.size())
                found.push_back(stretch_of(line, words[at]));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const stretch_t &a, const stretch_t &b) { return a.start < b.start; });
    return found;
}

} // namespace

std::string masked(std::string_view line) {
    std::string text;
    size_t done = 0;
    for (const stretch_t &secret : secrets_in(line)) {
        if (secret.end <= done)
            continue;
        text += line.substr(done, std::max(done, secret.start) - done);
        text += replacement;
        done = secret.end;
    }
    return text.append(line.substr(done));
}

std::string masked_lines(std::string_view text) {
    std::string result;
    for (const std::string_view line : split_lines(text))
        result += masked(line);
    return result;
}

} // namespace infraconvert
