#include "menu/MenuEngine.h"

#include <cstdio>

#include "console/Keys.h"
#include "text/Text.h"

namespace rvx {
namespace {

int operand(const std::string& token, std::size_t at) {
    int v = 0;
    for (std::size_t i = at; i < at + 2 && i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return 0;
        v = v * 10 + (token[i] - '0');
    }
    return v;
}

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

MenuEngine::MenuEngine(Ui& ui, int fallbackCode) : ui_(ui), fallbackCode_(fallbackCode) {}

std::string MenuEngine::readMenuKey() {
    const std::string key = ui_.waitKey();
    if (key == keys::Up || key == keys::ctrl('E')) return "^U";
    if (key == keys::Down || key == keys::ctrl('X')) return "^D";
    if (key == keys::Right || key == keys::ctrl('D')) return "^R";
    if (key == keys::Left || key == keys::ctrl('S')) return "^L";
    if (key == keys::Esc) return "^Q";
    if (key == keys::Enter) return "^E";
    if (key == keys::F(1)) return "^H";
    if (keys::isExtended(key)) {
        if (otherKey && otherKey(key)) screenDisturbed_ = true;
        return {};
    }
    return toCapitals(key);
}

std::string MenuEngine::lookupKey(const std::string& token, const Menu& menu) const {
    const auto at = menu.keyScript.find("." + token);
    if (at == std::string::npos) return {};
    const std::size_t start = at + 1 + token.size();
    const auto end = menu.keyScript.find('.', start);
    std::string binding =
        menu.keyScript.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const auto p = binding.find('p'); p != std::string::npos)
        binding.replace(p, 1, twoDigits(menu.currentItem));
    if (!binding.empty() && binding.back() != ':') binding += ':';
    return binding;
}

void MenuEngine::runCommand(const std::string& token, Menu& menu, MenuPath& path) {
    const int xx = operand(token, 1);
    const int yy = operand(token, 3);
    switch (token[0]) {
        case 'n':
            if (++menu.currentItem > xx) menu.currentItem = yy;
            break;
        case 'b':
            if (--menu.currentItem < xx) menu.currentItem = yy;
            break;
        case 'm':
            menu.currentItem = xx;
            break;
        case 'c':
            path.push(xx);
            break;
        case 'j':
            path.reset(xx);
            break;
        case 'r':
            path.trim();
            if (path.empty()) path.reset(fallbackCode_);
            break;
        case 'h':
            if (help) help(xx);
            screenDisturbed_ = true;
            break;
        default:
            break;
    }
}

bool MenuEngine::menuStep(Menu& menu, MenuPath& path) {
    if (pending_.empty()) pending_ = readMenuKey();
    if (pending_.empty() || pending_.back() != ':') pending_ += ':';
    const auto colon = pending_.find(':');
    const std::string token = pending_.substr(0, colon + 1);
    pending_.erase(0, colon + 1);
    if (token[0] >= 'a' && token[0] <= 'z')
        runCommand(token, menu, path);
    else
        pending_ = lookupKey(token, menu) + pending_;
    return pending_.empty();
}

}  // namespace rvx
