#include "cli/Completion.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "cli/Modes.h"
#include "cli/Options.h"

namespace kt::cli {
namespace {

constexpr std::size_t kColumns = 80;
constexpr const char* kBranchIndent = "        ";
constexpr const char* kCodeIndent = "            ";

// "*.csv" as bash matches it in any case: "*.[Cc][Ss][Vv]".
std::string anyCase(const std::string& pattern) {
    std::string out;
    for (char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u))
            out += std::string("[") + static_cast<char>(std::toupper(u)) +
                   static_cast<char>(std::tolower(u)) + "]";
        else
            out += c;
    }
    return out;
}

// How a value of that name completes when its row does not say: its
// choices, files of the kind its name ends in, clone files (""), or nothing.
std::string completionOf(const std::string& value) {
    // A word that may be left out ("[update]") is offered; names of any
    // number of words ("IDENT...") complete as nothing.
    if (value.size() > 2 && value.front() == '[' && value.back() == ']') {
        std::string words = "words " + value.substr(1, value.size() - 2);
        std::replace(words.begin(), words.end(), '|', ' ');
        return words;
    }
    if (value.size() > 3 && value.ends_with("...") && value.find('.') == value.size() - 3)
        return "none";
    const std::vector<std::string> choices = valueChoices(value);
    if (!choices.empty()) {
        std::string words = "words";
        for (const std::string& c : choices) words += " " + c;
        return words;
    }
    const std::size_t dot = value.rfind('.');
    if (dot == std::string::npos) return "none";
    std::string kind;
    for (std::size_t i = dot + 1;
         i < value.size() && std::isalpha(static_cast<unsigned char>(value[i])); ++i)
        kind += value[i];
    if (kind == "RVX" || kind.empty()) return {};
    return "files *." + kind;
}

// The bash lines of one completion ("files *.csv", "words A B" ...).
std::string codeOf(const std::string& spec, const std::string& indent) {
    std::istringstream in(spec);
    std::string kind, word, rest;
    in >> kind;
    std::vector<std::string> words;
    while (in >> word) words.push_back(word);
    for (const std::string& w : words) rest += (rest.empty() ? "" : " ") + w;
    if (kind == "devices") return indent + "_kt4820_devices \"$cur\"\n";
    if (kind == "list") return indent + "_kt4820_list \"$cur\" \"" + rest + "\"\n";
    if (kind == "words") return indent + "COMPREPLY=($(compgen -W \"" + rest + "\" -- \"$cur\"))\n";
    if (kind == "files") {
        std::string line = indent + "_kt4820_files \"$cur\"";
        for (const std::string& w : words) line += " '" + anyCase(w) + "'";
        return line + "\n";
    }
    return {};  // "none": nothing completes it
}

// The branch of the word before the cursor: spec, with its "; MODE: ..."
// parts where those modes are on the line.
std::string branch(const std::string& label, const std::string& spec) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t semi; (semi = spec.find("; ", from)) != std::string::npos; from = semi + 2)
        parts.push_back(spec.substr(from, semi - from));
    parts.push_back(spec.substr(from));
    std::string text = kBranchIndent + label + ")\n";
    if (parts.size() == 1) {
        text += codeOf(parts[0], kCodeIndent);
    } else {
        const std::string inner = std::string(kCodeIndent) + "    ";
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::size_t colon = parts[i].find(": ");
            text += kCodeIndent + std::string(i == 1 ? "if" : "elif") + " _kt4820_given --" +
                    parts[i].substr(0, colon) + "; then\n" +
                    codeOf(parts[i].substr(colon + 2), inner);
        }
        text +=
            kCodeIndent + std::string("else\n") + codeOf(parts[0], inner) + kCodeIndent + "fi\n";
    }
    return text + kCodeIndent + "return ;;\n";
}

// A branch for every option and mode whose value does not complete as a
// clone file, in the order of the tables; an option and a mode of one name
// (--sort) have the option's.
std::string valueBranches() {
    std::vector<std::string> labels;
    std::string text;
    auto add = [&](const std::string& label, const std::string& spec) {
        for (const std::string& l : labels)
            if (l == label) return;
        labels.push_back(label);
        if (!spec.empty()) text += branch(label, spec);
    };
    for (const Option& o : options())
        if (o.takes != Takes::Flag)
            add(std::string("--") + o.name,
                o.complete.empty() ? completionOf(o.value) : o.complete);
    for (const Mode& m : modes()) {
        const std::string files = m.files;
        if (!files.empty())
            add(std::string("--") + m.name, completionOf(files.substr(0, files.find(' '))));
    }
    if (!text.empty()) text.pop_back();  // the template has the line end
    return text;
}

// Every mode and option, wrapped to lines that end before kColumns with the
// indent of the column where they begin.
std::string words(std::size_t column) {
    std::vector<std::string> all;
    for (const Mode& m : modes()) all.push_back(std::string("--") + m.name);
    for (const Option& o : options())
        if (std::find(all.begin(), all.end(), std::string("--") + o.name) == all.end())
            all.push_back(std::string("--") + o.name);
    std::string text;
    std::size_t at = column;
    for (const std::string& w : all) {
        if (!text.empty() && at + 1 + w.size() > kColumns) {
            text += "\n" + std::string(column, ' ');
            at = column;
        } else if (!text.empty()) {
            text += " ";
            ++at;
        }
        text += w;
        at += w.size();
    }
    return text;
}

// The template with what stands for one place put in; whole, the line it
// stands on.
std::string replaced(std::string text, const std::string& place, const std::string& with,
                     bool wholeLine = false) {
    std::size_t at = text.find(place), length = place.size();
    if (at == std::string::npos) return text;
    if (wholeLine) {
        at = text.rfind('\n', at) + 1;
        length = text.find('\n', at) - at;
    }
    return text.replace(at, length, with);
}

}  // namespace

std::string bashCompletion(std::string_view templateText) {
    std::string text(templateText);
    if (const std::size_t at = text.find("@WORDS@"); at != std::string::npos)
        text = replaced(text, "@WORDS@", words(at - (text.rfind('\n', at) + 1)));
    return replaced(text, "@VALUES@", valueBranches(), true);
}

}  // namespace kt::cli
