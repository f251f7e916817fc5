// Secrets, wherever they are shown.

#include "infraconvert/workspace.h"

#include <gtest/gtest.h>

namespace {

using arguments_t = std::vector<std::string>;
using support::contains;
using support::workspace_t;

// Each line with its secrets, and whatever else looks like one.
const std::vector<std::string> &lines_with_secrets() {
    static const std::vector<std::string> lines = {
        "username a password 5 TOPSECRET role network-operator",
        "username a secret 0 \"TOPSECRET with TOPSECRET\" role network-operator",
        "enable password level 15 5 TOPSECRET",
        "Enable Secret TOPSECRET",
        "password strength-check",
        "feature password encryption aes",
        "key config-key ascii TOPSECRET",
        "crypto key generate rsa label sw1",
        "snmp-server community TOPSECRET ro",
        "snmp-server host 192.0.2.5 traps version 2c TOPSECRET",
        "snmp-server host 192.0.2.5 TOPSECRET udp-port 163",
        "snmp-server host 192.0.2.5 use-vrf management",
        "snmp-server user u g auth md5 TOPSECRET priv aes-128 TOPSECRET localizedkey",
        "snmp-server user u g v3 encrypted auth sha TOPSECRET priv TOPSECRET",
        "snmp-server group g v3 priv read all",
        "tacacs-server key 7 \"TOPSECRET\"",
        "tacacs-server host 192.0.2.7 key TOPSECRET port 49",
        "radius-server host 192.0.2.6 auth-port 1812 key 7 \"TOPSECRET\" authentication accounting",
        "key chain inner",
        "  key 1",
        "    key-string 7 TOPSECRET",
        "  neighbor 192.0.2.8 password 3 TOPSECRET",
        "ntp authentication-key 12 md5 TOPSECRET 7",
        "  ip ospf message-digest-key 1 md5 3 TOPSECRET",
        "  ip ospf authentication-key 3 TOPSECRET",
        "  ip ospf authentication message-digest",
        "  authentication md5 key-string TOPSECRET",
        "  standby 1 authentication TOPSECRET",
        "  ipv6 ospf encryption ipsec spi 256 esp 3des TOPSECRET md5 TOPSECRET",
        "crypto isakmp key 6 TOPSECRET address 192.0.2.9",
        "  pre-shared-key address 192.0.2.9 key TOPSECRET",
        "  pre-shared-key local 0 TOPSECRET",
        "  wpa-psk ascii 0 TOPSECRET",
        "  security wpa psk set-key ascii 0 TOPSECRET",
        "fcsp dhchap password 7 TOPSECRET 20:00:00:05:9b:00:00:01",
        "ldap-server host ad rootDN \"cn=admin\" password 7 TOPSECRET",
        "boot system tftp://user:TOPSECRET@192.0.2.1/image",
        "aaa authentication login default group tacacs",
        "ip access-list keys permit",
    };
    return lines;
}

std::string without_secrets(std::string line) {
    const std::string quoted = "\"TOPSECRET with TOPSECRET\"", in_quotes = "\"TOPSECRET\"";
    for (const std::string &secret : {quoted, in_quotes, std::string("TOPSECRET")}) {
        for (size_t at; (at = line.find(secret)) != line.npos;)
            line.replace(at, secret.size(), "<masked>");
    }
    return line;
}

TEST(mask, hides_secrets_wherever_they_are_shown) {
    workspace_t here;
    std::string text, expected;
    for (const std::string &line : lines_with_secrets()) {
        text += line + '\n';
        expected += ' ' + without_secrets(line) + '\n';
    }
    // A line and a secret that are rewritten, and what has converters log the whole text.
    here.write("switch.cfg", text + "npiv enable\nusername b password 0 TOPSECRET npiv enable\n" +
                                 "radius-server key TOPSECRETport-security\n" +
                                 "class-map a\n  match cos 1\npolicy-map s\n  class a\n"
                                 "    priority\nvlan 10\n  fcoe\nsystem qos\n"
                                 "  service-policy s\n");
    here.write("long.cfg", "username c password " + std::string(1 << 20, 'x') + " npiv enable\n");
    const arguments_t commands[] = {
        {"preview", "--log", "-U", "98"},
        {"preview", "--explain", "--log-dir", "logs"},
        {"preview", "--json"},
        {"preview", "--rollback", "-U", "99"},
        {"preview", "--rollback", "-U", "99", "--json"},
        {"audit"},
        {"audit", "--json", "--report", "page.html"},
        {"audit", "--format", "sarif"},
        {"audit", "long.cfg"},
        {"convert", "--json", "--log"},
    };
    for (arguments_t command : commands) {
        const std::string name = command[0] + ' ' + command.back();
        command.insert(command.end(),
                       {"--from", "4.1(2)", "--to", "5.0(2)", "--mask", "switch.cfg"});
        const auto told = here.run(command);
        EXPECT_TRUE(told.status == 0 || told.status == 4) << name << told.err;
        EXPECT_TRUE(contains(told.out, "<masked>")) << name << told.out;
        EXPECT_FALSE(contains(told.out + told.err, "TOPSECRET")) << name << told.out << told.err;
        if (name == "preview 98") {
            EXPECT_TRUE(contains(told.out, expected)) << told.out;
            for (const char *changed : {"\n-radius-server key <masked>\n", "\n+radius-server key "})
                EXPECT_TRUE(contains(told.out, changed)) << told.out;
        }
    }
    EXPECT_TRUE(contains(here.read("page.html"), "password 0 \\u003cmasked>"));
    EXPECT_TRUE(contains(here.read("logs/qoscnv.log"), "(left out: "));
    EXPECT_TRUE(contains(here.read("logs/assoc_ascii_cnv.log"), "key <masked>"));
    for (const char *file : {"page.html", "logs/qoscnv.log", "logs/assoc_ascii_cnv.log"})
        EXPECT_FALSE(contains(here.read(file), "TOPSECRET")) << file;
}

} // namespace
