// What the audit finds: each code on a small configuration, and not on its neighbour.

#include "workspace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

using arguments_t = std::vector<std::string>;
using nlohmann::json;
using support::contains;
using support::workspace_t;

json audit(const workspace_t &here, const arguments_t &arguments) {
    arguments_t all = {"audit", "--json"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return json::parse(here.run(all).out);
}

std::set<std::string> codes_of(const json &configuration) {
    std::set<std::string> codes;
    for (const json &finding : configuration["findings"])
        codes.insert(finding["code"].get<std::string>());
    return codes;
}

std::string joined(const std::set<std::string> &codes) {
    std::string text;
    for (const std::string &code : codes)
        text += code + ' ';
    return text;
}

// ---- one code each

struct row_t {
    const char *code, *from, *to, *service;
    std::string raises, neighbour;
};

// Untyped maps with two classes, of which the policy under "system qos" has both.
const std::string two_classes = "class-map a\n  match cos 1\nclass-map b\n  match cos 2\n";
const std::string system_policy = "policy-map s\n  class a\n    priority\n  class b\n"
                                  "    bandwidth percent 10\n";
const std::string attached = "system qos\n  service-policy s\n";
const std::string port = "interface Ethernet1/1\n";

// A typed network-qos policy whose only class has this MTU.
std::string network_policy(const std::string &action) {
    return "class-map type network-qos a\n  match qos-group 2\npolicy-map type network-qos n\n"
           "  class type network-qos a\n    " +
           action + "\n" + port;
}

std::string typed_policy(const std::string &name, const std::string &type,
                         const std::string &body) {
    return "policy-map type " + type + ' ' + name + '\n' + body;
}

const std::string typed_class = "class-map type queuing a\n  match qos-group 2\n";
const std::string queuing_body = "  class type queuing a\n    priority\n";
const std::string marking_body = "  class a\n    set qos-group 2\n";
const std::string control_class = "class-map type control-plane copp-a\n";

const std::vector<row_t> &rows() {
    static const std::vector<row_t> table = {
        {"IC001", "4.1(3)", "5.0(2)", "assoc",
         port + "  switchport trunk allowed vlan 10\n  fcoe\n",
         port + "  switchport trunk allowed vlan 10\n"},
        {"IC002", "4.1(3)", "5.0(2)", "assoc",
         port + "  switchport trunk allowed vlan 10\n  fcoe\n", "vlan 10\n  fcoe\n"},
        {"IC003", "5.0(3)U2(1)", "5.0(3)U1(1)", "qos", port + control_class + "  match exception\n",
         port + control_class},
        {"IC004", "4.1(2)", "5.0(2)", "npiv", port + "  description npiv enable later\n",
         "npiv enable\n"},
        {"IC010", "4.0(1)", "4.1(3)", "qos",
         "class-map a\n  match cos 1\npolicy-map s\n  class a\n    priority\n" + attached,
         two_classes + system_policy + attached},
        {"IC011", "4.1(3)", "4.2(1)", "qos", typed_policy("q", "queuing", queuing_body),
         typed_class + typed_policy("q", "queuing", queuing_body)},
        {"IC012", "5.0(3)U2(1)", "5.0(3)U1(1)", "qos",
         "policy-map type control-plane p\ncontrol-plane\n  service-policy input p\n",
         "policy-map type control-plane p\ncontrol-plane\n"},
        {"IC013", "4.1(3)", "4.2(1)", "qos",
         typed_class + typed_policy("q", "queuing", queuing_body) + port +
             "  service-policy type queuing output other\n",
         typed_class + typed_policy("q", "queuing", queuing_body) + port +
             "  service-policy type queuing output q\n"},
        {"IC014", "4.0(1)", "4.1(3)", "qos", two_classes + system_policy + port,
         two_classes + system_policy + attached},
        {"IC020", "5.0(2)", "4.0(1)", "qos",
         typed_class + typed_policy("q", "queuing", queuing_body) +
             "class-map type qos b\n  match cos 2\n" + typed_policy("m", "qos", marking_body) +
             "class-map type qos c\n  match cos 3\nsystem qos\n",
         typed_class + typed_policy("q", "queuing", queuing_body) +
             "class-map type qos b\n  match cos 2\nclass-map type qos c\n  match cos 3\n" +
             typed_policy("m", "qos", marking_body) + "system qos\n"},
        {"IC021", "5.0(2)", "4.0(1)", "qos",
         typed_class + typed_policy("p", "queuing", "") + typed_policy("q", "queuing", "") +
             "system qos\n",
         typed_class + typed_policy("p", "queuing", "") + "system qos\n"},
        {"IC022", "4.1(3)", "4.2(1)", "qos", network_policy("mtu 9000"),
         typed_class + typed_policy("q", "queuing", queuing_body)},
        {"IC023", "5.0(3)U2(1)", "5.0(3)U1(1)", "qos",
         typed_class + control_class + "  match exception\n", typed_class + control_class},
        {"IC024", "4.1(3)", "5.0(2)", "qos",
         "class-map type qos match-all a\n  match cos 1\n" + port,
         "class-map type qos a\n  match cos 1\n" + port},
        {"IC025", "4.2(1)", "4.1(3)", "qos",
         "class-map type qos a\n  description old\n  match cos 1\n" + port,
         "class-map type qos a\n  match cos 1\n" + port + "  description old\n"},
        {"IC026", "5.0(2)", "4.0(1)", "qos",
         typed_class + "class-map type queuing b\n  match qos-group 3\n" +
             typed_policy("q", "queuing", queuing_body) + "system qos\n",
         typed_class + typed_policy("q", "queuing", queuing_body) + "system qos\n"},
        {"IC027", "5.0(3)U2(1)", "5.0(3)U1(1)", "qos", typed_class + control_class, typed_class},
        {"IC030", "4.0(1)", "4.1(3)", "qos",
         two_classes + system_policy +
             "policy-map t\n  class a\n    priority\n    set qos-group 4\n" + attached,
         two_classes + system_policy + "policy-map t\n  class a\n    priority\n" + attached},
        {"IC030", "4.0(1)", "4.1(3)", "qos",
         two_classes + "policy-map s\n  class a\n    priority\n    shape 10\n" + attached,
         two_classes + "policy-map s\n  class a\n    priority\n" + attached},
        {"IC031", "4.0(1)", "4.1(3)", "qos",
         two_classes + "policy-map s\n  class a\n    priority\n    set qos-group 5\n" + attached,
         two_classes + "policy-map s\n  class a\n    priority\n    set qos-group 2\n" + attached},
        {"IC032", "5.0(2)", "4.0(1)", "qos",
         typed_class + typed_policy("m", "qos", marking_body) + "system qos\n",
         typed_class + typed_policy("m", "qos", marking_body) +
             typed_policy("q", "queuing", queuing_body) +
             "system qos\n  service-policy type qos input m\n"
             "  service-policy type queuing output q\n"},
        {"IC032", "5.0(2)", "4.0(1)", "qos",
         typed_class + typed_policy("q", "qos", marking_body + "  class b\n    set qos-group 3\n") +
             typed_policy("q", "queuing", queuing_body) +
             "system qos\n  service-policy type qos input q\n"
             "  service-policy type queuing output q\n",
         typed_class + typed_policy("q", "qos", marking_body) +
             typed_policy("q", "queuing", queuing_body) +
             "system qos\n  service-policy type qos input q\n"
             "  service-policy type queuing output q\n"},
        {"IC033", "4.0(1)", "4.1(3)", "qos",
         two_classes + "policy-map p\n  class a\n  class b\n    priority\n" + port,
         two_classes + "policy-map p\n  class b\n    priority\n" + port},
        {"IC034", "5.0(3)U2(1)", "5.0(3)U1(1)", "qos",
         typed_policy("m", "qos", marking_body) +
             "policy-map type control-plane p\n  class class-default\n    police cir 64\n",
         typed_policy("m", "qos", marking_body) +
             "policy-map type control-plane p\n  class copp-a\n    police pps 64\n"},
        {"IC040", "5.0(2)", "4.0(1)", "qos",
         typed_class + typed_policy("q", "queuing", queuing_body) +
             typed_policy("r", "queuing", queuing_body) +
             "system qos\n  service-policy type queuing output q\n"
             "  service-policy type queuing input r\n",
         typed_class + typed_policy("q", "queuing", queuing_body) +
             "system qos\n  service-policy type queuing output q\n"
             "  service-policy type queuing input q\n"},
        {"IC041", "4.0(1)", "4.1(3)", "qos",
         two_classes + "policy-map m\n  class a\n    set qos-group 2\n" + port +
             "  service-policy input m\n",
         two_classes +
             "policy-map m\n  class a\n    set qos-group 2\nsystem qos\n"
             "  service-policy m\n" +
             port + "  service-policy input m\n"},
        {"IC042", "4.0(1)", "4.1(3)", "qos",
         two_classes +
             "policy-map m\n  class a\n    set qos-group 2\nsystem qos\n"
             "  service-policy m\n" +
             port + "  service-policy output m\n",
         two_classes +
             "policy-map m\n  class a\n    set qos-group 2\nsystem qos\n"
             "  service-policy m\n" +
             port + "  service-policy input m\n"},
        {"IC043", "4.0(1)", "4.1(3)", "qos",
         port + "  service-policy output s\n" + two_classes + system_policy + attached,
         two_classes + system_policy + attached + port + "  service-policy output s\n"},
        {"IC044", "4.2(1)", "4.1(2)", "fwm", port + "mac address-table aging-time 9\n",
         port + "mac-address-table aging-time 9\n"},
        {"IC045", "4.1(3)K1(1)", "4.1(3)K2(1)", "npiv", "npiv enable\n", "feature npiv\n"},
        {"IC046", "5.0(2)", "4.0(1)", "qos",
         "class-map type qos match-any a\n  match cos 1\n" + port,
         "class-map type qos a\n  match cos 1\n" + port},
        {"IC050", "4.1(3)", "4.2(1)", "qos", network_policy("mtu 9000"),
         network_policy("mtu 9216")},
        {"IC051", "5.0(2)", "4.0(1)", "qos", network_policy("mtu 2158"),
         network_policy("mtu 9216")},
        {"IC052", "4.1(3)", "4.2(1)", "qos", network_policy("mtu 1537"),
         network_policy("mtu 1538")},
        {"IC053", "4.1(3)", "4.2(1)", "qos", network_policy("mtu  9000\n    mtu1600"),
         network_policy("mtu  9000")},
        {"IC060", "4.0(1)", "4.1(3)", "qos", typed_class, two_classes},
        {"IC061", "4.1(3)", "4.2(1)", "qos", two_classes, typed_class},
        {"IC062", "4.0(1)", "4.1(3)", "qos", attached + two_classes + system_policy,
         two_classes + system_policy + attached},
        {"IC063", "4.0(1)", "4.1(3)", "qos",
         two_classes + port + "  description uses class-map a\n",
         port + "  description uses class-map a\n"},
        {"IC064", "4.1(2)", "5.0(2)", "npiv", "version 4.0(1)\n", "version 4.1(2)\n"},
        {"IC065", "4.1(2)", "5.0(2)", "npiv", "npiv enable", "npiv enable\n"},
        {"IC066", "4.1(3)", "5.0(2)", "assoc", "vlan 5,,7\n  fcoe\n", "vlan 5,7\n  fcoe\n"},
        {"IC067", "4.1(3)", "5.0(2)", "assoc", "vlan 5 7\n  fcoe\n", "vlan 5-7\n  fcoe\n"},
        {"IC068", "5.0(2)", "5.0(3)", "npiv",
         port + "  fex associate 101\n  switchport mode fex-fabric\n",
         port + "  switchport mode fex-fabric\n  fex associate 101\n"},
        {"IC070", "4.1(2)", "5.0(2)", "fcportsec", "port-security enable\n", "feature lldp\n"},
        {"IC080", "4.1(2)", "5.0(2)", "npiv", "npiv enable\nfeature lldp\n", "npiv enable\n"},
        {"IC090", "4.0(1)", "4.1(3)", "qos", attached + two_classes, two_classes},
    };
    return table;
}

TEST(Audit, FindsEachCodeAndSparesTheNeighbour) {
    for (const row_t &row : rows()) {
        workspace_t here;
        // The maps of a configuration that a switch saved never stand at its very start.
        const std::string start = row.service == std::string("qos") ? "feature lldp\n" : "";
        here.write("raises.cfg", start + row.raises);
        here.write("neighbour.cfg", start + row.neighbour);
        const json found = audit(here, {"--from", row.from, "--to", row.to, "--service",
                                        row.service, "raises.cfg", "neighbour.cfg"});
        const auto raised = codes_of(found["configurations"][0]);
        const auto spared = codes_of(found["configurations"][1]);
        EXPECT_TRUE(raised.contains(row.code)) << row.code << " not in " << joined(raised) << '\n'
                                               << row.raises;
        EXPECT_FALSE(spared.contains(row.code)) << row.code << " for\n" << row.neighbour;
    }
}

TEST(Audit, TellsOfEveryCodeAndTestsIt) {
    const workspace_t here;
    std::set<std::string> tested;
    for (const row_t &row : rows())
        tested.insert(row.code);
    size_t known = 0;
    for (int i = 0; i < 100; i++) {
        std::string code = "IC0" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        const auto told = here.run({"explain", code});
        EXPECT_EQ(told.status == 0, tested.contains(code)) << code << '\n' << told.out << told.err;
        EXPECT_EQ(told.status == 0, contains(told.out, code)) << told.out;
        known += told.status == 0;
    }
    EXPECT_EQ(known, tested.size());
}

// ---- golden conversions

// The findings of a configuration, one "CODE LINE" a line; the line is that of the original where
// it has one, else "+" and that of the result. What every conversion has is left out.
std::string listed(const json &configuration) {
    std::string text;
    for (const json &finding : configuration["findings"]) {
        const std::string code = finding["code"];
        if (code == "IC070" || code == "IC080")
            continue;
        std::string line;
        if (!finding["before"].empty())
            line = ' ' + finding["before"][0]["number"].dump();
        else if (!finding["after"].empty())
            line = " +" + finding["after"][0]["number"].dump();
        text += code + line + '\n';
    }
    return text;
}

std::string contents(const fs::path &file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

bool has_error(const json &configuration) {
    const json &findings = configuration["findings"];
    return std::any_of(findings.begin(), findings.end(),
                       [](const json &finding) { return finding["severity"] == "error"; });
}

// Errors are found in the cases that are called traps, and in no others. GOLDEN_ACCEPT in the
// environment makes the findings the expectation.
TEST(golden_findings, are_as_expected) {
    const workspace_t here;
    for (const auto &entry : fs::recursive_directory_iterator(GOLDEN_DIRECTORY)) {
        if (entry.path().filename() != "in.cfg")
            continue;
        const fs::path folder = entry.path().parent_path(), pair = folder.parent_path();
        const std::string releases = pair.filename();
        const size_t middle = releases.find("__");
        const json found =
            audit(here, {"--from", releases.substr(0, middle), "--to", releases.substr(middle + 2),
                         "--service", pair.parent_path().filename(), entry.path()});
        const std::string findings = listed(found["configurations"][0]);
        if (getenv("GOLDEN_ACCEPT")) {
            std::ofstream(folder / "findings") << findings;
            continue;
        }
        EXPECT_TRUE(fs::exists(folder / "findings")) << folder;
        EXPECT_EQ(findings, contents(folder / "findings")) << folder;
        EXPECT_EQ(has_error(found["configurations"][0]),
                  folder.filename().string().starts_with("trap-"))
            << folder;
    }
}

// ---- many configurations

TEST(Audit, LooksAtAFleetWhateverOneOfItIsLike) {
    workspace_t here;
    here.write("fleet/a.cfg", "npiv enable\n");
    here.write("fleet/b.cfg", "feature lldp\n");
    here.write("fleet/deep/c.cfg", "npiv enable");
    here.write("fleet/.git/d.cfg", "npiv enable\n");
    here.write("switch/ascii/system.cfg", "npiv enable\n");
    const arguments_t pair = {"--from", "4.1(2)", "--to", "5.0(2)", "--jobs", "3"};
    const auto run = [&](arguments_t more) {
        more.insert(more.begin(), "audit");
        more.insert(more.end(), pair.begin(), pair.end());
        return here.run(more);
    };
    const auto good = run({"--json", "fleet", "switch"});
    EXPECT_EQ(good.status, 0) << good.err;
    const json found = json::parse(good.out);
    const std::pair<const char *, const char *> expected[] = {
        {"fleet/a.cfg", "changed"},
        {"fleet/b.cfg", "unchanged"},
        {"fleet/deep/c.cfg", "changed"},
        {"switch/ascii/system.cfg", "changed"}};
    ASSERT_EQ(found["configurations"].size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(found["configurations"][i]["path"], expected[i].first);
        EXPECT_EQ(found["configurations"][i]["state"], expected[i].second);
    }
    EXPECT_TRUE(contains(good.err, "4 configurations")) << good.err;
    EXPECT_TRUE(contains(good.err, "IC065   warning  1         1 ")) << good.err;

    here.write("lost.cfg", "feature lldp\n" + attached + two_classes);
    EXPECT_EQ(run({"fleet", "lost.cfg"}).status, 1); // its policy-map is missing
    here.write("lost.cfg", "feature lldp\nclass-map a\n  match cos 1\npolicy-map s\n  class a\n"
                           "    priority\n" +
                               attached);
    EXPECT_EQ(run({"fleet", "lost.cfg"}).status, 4);
    here.write("zero.cfg", std::string(3, '\0'));
    const auto worst = run({"zero.cfg", "lost.cfg", "none.cfg", "fleet"});
    EXPECT_EQ(worst.status, 1);
    for (const char *told : {"zero.cfg: unusable, ", "none.cfg: unusable, ", "fleet/a.cfg: changed",
                             "lost.cfg: changed, 1 error"})
        EXPECT_TRUE(contains(worst.out, told)) << told << '\n' << worst.out;
    EXPECT_EQ(run({}).status, 2);
}

// ---- the page

// The text of the page's element after a browser ran its script.
class browser_t {
  public:
    explicit browser_t(const workspace_t &place) : here(place) {
        for (const char *name : {"chromium-headless-shell", "chromium"}) {
            if (program.empty() && here.run_program({name, "--version"}).status == 0)
                program = name;
        }
    }

    bool exists() const { return !program.empty(); }

    std::string content(const std::string &query) const {
        return here
            .run_program({program, "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                          "file://" + here.path("page.html").string() + '#' + query})
            .out;
    }

  private:
    const workspace_t &here;
    std::string program;
};

// The names of the configurations that the page shows.
std::string shown_names(const std::string &content) {
    std::string names;
    const std::string box = "<details class=\"configuration\"", name = "class=\"name\">";
    for (size_t at = 0; (at = content.find(box, at)) != content.npos; at++) {
        const std::string start = content.substr(at, content.find('>', at) - at);
        const size_t text = content.find(name, at) + name.size();
        if (!contains(start, "hidden"))
            names += content.substr(text, content.find('<', text) - text) + ' ';
    }
    return names;
}

TEST(AuditPage, FiltersAndShowsDetailsInABrowser) {
    workspace_t here;
    const browser_t browser(here);
    if (!browser.exists())
        GTEST_SKIP() << "no browser here";
    here.write("a.cfg", "npiv enable\n  description </script><b>bold</b> npiv enable\n");
    here.write("b.cfg", "feature lldp\n");
    here.write("c.cfg", "feature lldp\nport-security enable");
    here.write("d.cfg", std::string(1, '\0'));
    here.run({"audit", "--from", "4.1(2)", "--to", "5.0(2)", "--report", "page.html", "a.cfg",
              "b.cfg", "c.cfg", "d.cfg"});
    const std::pair<const char *, const char *> rows[] = {
        {"", "a.cfg b.cfg c.cfg d.cfg "},  {"code=IC065", "c.cfg "},
        {"service=npiv", "a.cfg "},        {"state=unusable", "d.cfg "},
        {"state=changed", "a.cfg c.cfg "}, {"severity=warning&name=A.C", "a.cfg "},
    };
    for (const auto &[query, names] : rows)
        EXPECT_EQ(shown_names(browser.content(query)), names) << query;
    const std::string open = browser.content("open=0");
    EXPECT_TRUE(contains(open, "description &lt;/script&gt;&lt;b&gt;bold&lt;/b&gt; feature npiv"))
        << open.substr(0, 4000);
    EXPECT_TRUE(contains(open, "class=\"finding warning\""));
    EXPECT_FALSE(contains(browser.content(""), "class=\"finding warning\""));
}

// ---- other forms

TEST(Audit, GivesSarifThatNamesRulesAndLines) {
    workspace_t here;
    here.write("a b.cfg", "version 4.0(1)\nnpiv enable\n");
    const auto result =
        here.run({"audit", "--format", "sarif", "--from", "4.1(2)", "--to", "5.0(2)", "a b.cfg"});
    const json run = json::parse(result.out)["runs"][0];
    std::set<std::string> rules;
    for (const json &rule : run["tool"]["driver"]["rules"])
        rules.insert(rule["id"].get<std::string>());
    const json &first = run["results"][0];
    EXPECT_EQ(first["ruleId"], "IC064");
    EXPECT_EQ(first["level"], "warning");
    const json &place = first["locations"][0]["physicalLocation"];
    EXPECT_EQ(place["artifactLocation"]["uri"], "a%20b.cfg");
    EXPECT_EQ(place["region"]["startLine"], 1);
    for (const json &each : run["results"])
        EXPECT_TRUE(rules.contains(each["ruleId"].get<std::string>())) << each;
}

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

TEST(Audit, MasksSecretsWhereverTheyAreShown) {
    workspace_t here;
    std::string text, expected;
    for (const std::string &line : lines_with_secrets()) {
        text += line + '\n';
        expected += ' ' + without_secrets(line) + '\n';
    }
    // A line and a secret that are rewritten, and what has converters log the whole text.
    here.write("switch.cfg", text + "npiv enable\nusername b password 0 TOPSECRET npiv enable\n" +
                                 "radius-server key TOPSECRETport-security\n" + two_classes +
                                 system_policy + "vlan 10\n  fcoe\n" + attached);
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
