/*
 * Turns script text into checked steps, plays them on a scripted input device, and writes JSON
 * snapshots of the engine. Parsing tests the shape of each step up front, so the run stage
 * converts numbers and dereferences name lookups without testing them again. An advance call first
 * settles the wait left by an earlier call, then runs steps in order until one blocks or fails, a
 * quit is asked for or the script ends. Wait conditions and dump writers sit in process-wide
 * registries, while position, pending waits, pad and dump requests belong to one script.
 */
#include "engine/app/input_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/names.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/scripted_device.hpp"

#include <fstream>
#include <optional>
#include <sstream>

namespace eng {

namespace {

// Built on first use, so a condition can be registered from another file's static initialiser
// whatever the initialisation order.
std::map<std::string, InputScript::Condition>& conditions() {
    static std::map<std::string, InputScript::Condition> c;
    return c;
}

std::vector<StateDump::Writer>& writers() {
    static std::vector<StateDump::Writer> w;
    return w;
}

// Accepts the text only when stod consumes all of it: "12" passes, "12px" stops after two
// characters and fails. stod throws on text that is no number or is out of range, and the catch
// turns that into false.
bool number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

/// "down" holds a key or button, "up" lets it go, anything else taps it.
template <typename... Control>
void pressReleaseOrTap(ScriptedDevice& dev, const std::string& how, Control... c) {
    // The pack lets one helper serve keys and mouse buttons (one argument) as well as pad buttons
    // (pad id, then button).
    if (how == "down")
        dev.press(c...);
    else if (how == "up")
        dev.release(c...);
    else
        dev.tap(c...);
}

/// "12" frames or "1.5s" seconds.
bool duration(const std::string& s, bool& seconds, double& value) {
    // "1.5s" sets seconds and parses "1.5"; a lone "s" leaves an empty string, which number()
    // refuses. Zero is valid, negative values are not.
    seconds = !s.empty() && s.back() == 's';
    return number(seconds ? s.substr(0, s.size() - 1) : s, value) && value >= 0;
}

std::string unknown(const char* what, const std::string& name) {
    return std::string("unknown ") + what + " '" + name + "'";
}

// pressReleaseOrTap takes any other word as a tap, so this test has to come first to keep a
// misspelt action from tapping.
bool isPressStep(const std::string& how) {
    return how == "down" || how == "up" || how == "tap";
}

std::optional<Stick> stickFromName(const std::string& name) {
    if (equalsNoCase(name, "left")) return Stick::Left;
    if (equalsNoCase(name, "right")) return Stick::Right;
    return std::nullopt;
}

/// The words of one step, with the questions the checks ask of them.
struct Words {
    // Held by reference: the word list must outlive this object, as it does in check().
    const std::vector<std::string>& w;
    // n counts the words after the verb, so args(2) means three words in w.
    bool args(size_t n) const { return w.size() == n + 1; }
    bool num(size_t i) const {
        double d = 0;
        return i < w.size() && number(w[i], d);
    }
    bool second(const char* word) const { return w.size() >= 2 && w[1] == word; }
    bool pressStep() const { return w.size() >= 2 && isPressStep(w[1]); }
};

std::string checkMouse(const Words& s) {
    const auto& w = s.w;
    if (s.pressStep()) {
        if (!s.args(2)) return "mouse " + w[1] + " takes left|right|middle";
        // The lookup is only tested here; run() repeats it and dereferences the result, so both
        // must use the same function.
        return mouseButtonFromName(w[2]) ? "" : unknown("mouse button", w[2]);
    }
    if (s.second("move") || s.second("pos"))
        return s.args(3) && s.num(2) && s.num(3) ? "" : "mouse " + w[1] + " takes X Y";
    return "mouse takes down|up|tap|move|pos";
}

std::string checkPad(const Words& s) {
    const auto& w = s.w;
    if (s.second("connect")) {
        if (!s.args(2)) return "pad connect takes playstation|xbox|other";
        return gamepadKindFromName(w[2]) ? "" : unknown("pad kind", w[2]);
    }
    if (s.second("disconnect")) return s.args(1) ? "" : "pad disconnect takes nothing";
    if (s.pressStep()) {
        if (!s.args(2)) return "pad " + w[1] + " takes a button name";
        return gamepadButtonFromName(w[2]) ? "" : unknown("pad button", w[2]);
    }
    if (s.second("axis")) {
        if (!s.args(3)) return "pad axis takes NAME VALUE";
        if (!gamepadAxisFromName(w[2])) return unknown("axis", w[2]);
        return s.num(3) ? "" : "pad axis takes NAME VALUE";
    }
    return "pad takes connect|disconnect|down|up|tap|axis";
}

std::string checkTouch(const Words& s) {
    const auto& w = s.w;
    // "touch down 1 100 200" has four words after the verb: the phase, the id and two coordinates.
    if (s.second("down") || s.second("move"))
        return s.args(4) && s.num(2) && s.num(3) && s.num(4) ? ""
                                                             : "touch " + w[1] + " takes ID X Y";
    if (s.second("up")) return s.args(2) && s.num(2) ? "" : "touch up takes ID";
    return "touch takes down|move|up";
}

// Checks one step's shape; returns an empty string when it is well formed. Step words are
// exact; the names of keys, buttons, kinds, axes and sticks ignore case.
std::string check(const std::vector<std::string>& words) {
    const Words s{words};
    const auto& w = words;
    // parse() skips lines without words, so w[0] exists.
    const std::string& v = w[0];
    double d = 0;
    bool secs = false;
    if (v == "wait") {
        if (s.args(1) && duration(w[1], secs, d)) return {};
        // Only the presence of a name is required. Whether it is registered is tested when the
        // step runs, so conditions may be added after parsing.
        if (w.size() >= 3 && w[1] == "until") return {};
        return "wait takes frames (\"wait 10\"), seconds (\"wait 1.5s\") or \"wait until NAME\"";
    }
    if (v == "at") return s.args(1) && duration(w[1], secs, d) ? "" : "at takes a frame or seconds";
    if (v == "key") {
        if (!s.args(2) || !s.pressStep()) return "key takes down|up|tap and a key name";
        return keyFromName(w[2]) ? "" : unknown("key", w[2]);
    }
    if (v == "mouse") return checkMouse(s);
    if (v == "look") return s.args(2) && s.num(1) && s.num(2) ? "" : "look takes DX DY";
    if (v == "wheel") return s.args(1) && s.num(1) ? "" : "wheel takes a number of steps";
    if (v == "pad") return checkPad(s);
    if (v == "stick") {
        if (!s.args(3)) return "stick takes left|right X Y";
        if (!stickFromName(w[1])) return unknown("stick", w[1]);
        return s.num(2) && s.num(3) ? "" : "stick takes left|right X Y";
    }
    if (v == "touch") return checkTouch(s);
    if (v == "dump") return w.size() <= 2 ? "" : "dump takes at most a file name";
    if (v == "quit") return s.args(0) ? "" : "quit takes nothing";
    return "unknown step '" + v + "'";
}

} // namespace

Result<InputScript> InputScript::parse(const std::string& text, const std::string& fileName) {
    InputScript s;
    s.file_ = fileName;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // text.
        ++n;
        // A '#' cuts the line wherever it stands, even inside a word.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Step step{n, {}};
        for (std::string w; words >> w;)
            step.words.push_back(w);
        if (step.words.empty()) continue;
        std::string err = check(step.words);
        if (!err.empty()) return Status::Error(fileName + ":" + std::to_string(n) + ": " + err);
        s.steps_.push_back(std::move(step));
    }
    return s;
}

Result<InputScript> InputScript::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Status::Error(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.filename().string());
}

// Registering a name again replaces the earlier test.
void InputScript::addCondition(const std::string& name, Condition test) {
    conditions()[name] = std::move(test);
}

// The name must be registered, since at() throws otherwise; run() checks that before it stores a
// wait.
bool InputScript::holds(const std::string& condition, Engine& engine) {
    const Scene* scene = engine.scene();
    return scene && conditions().at(condition)(*scene);
}
void InputScript::clearConditions() {
    conditions().clear();
}

std::vector<std::string> InputScript::takeDumps() {
    // A moved-from vector has no guaranteed content, so the clear makes sure that no request is
    // handed out twice.
    auto out = std::move(dumps_);
    dumps_.clear();
    return out;
}

// Meant to be called once per frame, because frame waits count calls: after "wait 3" the next two
// calls return early and the third goes on with the following step.
Status InputScript::advance(Engine& engine, ScriptedDevice& device) {
    const Clock& clock = engine.clock();
    // Waits started on an earlier frame.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return Status::Ok();
    if (waitUntilTime_ >= 0) {
        // The tolerance absorbs rounding in the summed clock: a target of 0.5 counts as reached at
        // 0.4999999 instead of one frame later.
        if (clock.unscaledTime + 1e-6 < waitUntilTime_) return Status::Ok();
        // Zero is a valid time, so -1 marks "no time wait"; for the frame wait below, 0 is the
        // mark.
        waitUntilTime_ = -1;
    }
    if (waitUntilFrame_ > 0) {
        if (clock.frameCount < waitUntilFrame_) return Status::Ok();
        waitUntilFrame_ = 0;
    }
    if (!waitCondition_.empty()) {
        if (!holds(waitCondition_, engine)) return Status::Ok();
        waitCondition_.clear();
    }
    while (pc_ < steps_.size()) {
        // The position moves on before the step runs, so a blocking step is not run again when its
        // wait ends. Steps that do not block share a frame, such as a key press followed by a
        // mouse move.
        const Step& s = steps_[pc_++];
        bool block = false;
        Status st = run(s, engine, device, block);
        if (!st) return Status::Error(file_ + ":" + std::to_string(s.line) + ": " + st.message());
        if (block || quit_) break;
    }
    return Status::Ok();
}

Status InputScript::run(const Step& s, Engine& engine, ScriptedDevice& dev, bool& block) {
    const auto& w = s.words;
    const std::string& v = w[0];
    auto f = [&](size_t i) { return float(std::stod(w[i])); };
    if (v == "wait" || v == "at") {
        if (v == "wait" && w[1] == "until") {
            std::string name;
            // Joins the remaining words with single spaces: "wait until door open" looks up "door
            // open". Registered names therefore need single spaces too.
            for (size_t i = 2; i < w.size(); ++i)
                name += (i > 2 ? " " : "") + w[i];
            if (!conditions().count(name)) return Status::Error("unknown condition '" + name + "'");
            waitCondition_ = name;
            // A condition that already holds costs no frame, and the script goes straight on.
            block = !holds(name, engine);
            if (!block) waitCondition_.clear();
            return Status::Ok();
        }
        bool secs = false;
        double d = 0;
        duration(w[1], secs, d);
        const Clock& c = engine.clock();
        if (v == "wait") {
            // "wait" is relative and "at" absolute: at time 2.0, "wait 1.5s" sets the target 3.5,
            // while "at 1.5s" is already past and does not block. Frame counts drop their
            // fraction, so "wait 2.9" waits two frames.
            if (secs)
                waitUntilTime_ = c.unscaledTime + d;
            else
                waitFrames_ = long(d);
        } else {
            if (secs)
                waitUntilTime_ = d;
            else
                waitUntilFrame_ = uint64_t(d);
        }
        // advance() clears earlier waits before it runs a step, so at most the one set above is
        // pending here.
        block =
            waitFrames_ > 0 || waitUntilTime_ > c.unscaledTime || waitUntilFrame_ > c.frameCount;
        if (!block) waitUntilTime_ = -1, waitUntilFrame_ = 0;
        return Status::Ok();
    }
    if (v == "key") {
        pressReleaseOrTap(dev, w[1], *keyFromName(w[2]));
        return Status::Ok();
    }
    if (v == "mouse") {
        if (w[1] == "move")
            dev.moveMouse({f(2), f(3)});
        else if (w[1] == "pos")
            dev.setMousePosition({f(2), f(3)});
        else
            pressReleaseOrTap(dev, w[1], *mouseButtonFromName(w[2]));
        return Status::Ok();
    }
    if (v == "look") {
        dev.moveMouse({f(1), f(2)});
        return Status::Ok();
    }
    if (v == "wheel") {
        dev.scroll(f(1));
        return Status::Ok();
    }
    if (v == "pad") {
        if (w[1] == "connect") {
            // Later pad and stick steps go to this id; 0 means that no pad is connected.
            pad_ = dev.connectPad(*gamepadKindFromName(w[2]));
            return Status::Ok();
        }
        // Depends on the steps run before, so it is tested here and not while parsing.
        if (pad_ == 0) return Status::Error("no pad connected (use \"pad connect KIND\")");
        if (w[1] == "disconnect") {
            dev.disconnectPad(pad_);
            pad_ = 0;
        } else if (w[1] == "axis") {
            dev.setAxis(pad_, *gamepadAxisFromName(w[2]), f(3));
        } else {
            pressReleaseOrTap(dev, w[1], pad_, *gamepadButtonFromName(w[2]));
        }
        return Status::Ok();
    }
    if (v == "stick") {
        if (pad_ == 0) return Status::Error("no pad connected (use \"pad connect KIND\")");
        dev.setStick(pad_, *stickFromName(w[1]), {f(2), f(3)});
        return Status::Ok();
    }
    if (v == "touch") {
        // The id goes through the same number format as the coordinates, and a fraction is
        // dropped.
        int64_t id = int64_t(std::stod(w[2]));
        if (w[1] == "down")
            dev.touchDown(id, {f(3), f(4)});
        else if (w[1] == "move")
            dev.touchMove(id, {f(3), f(4)});
        else
            dev.touchUp(id);
        return Status::Ok();
    }
    if (v == "dump") {
        // Only records the request; the owner of the script collects it with takeDumps().
        dumps_.push_back(w.size() == 2 ? w[1] : std::string());
        return Status::Ok();
    }
    if (v == "quit") {
        quit_ = true;
        return Status::Ok();
    }
    return Status::Error("unknown step '" + v + "'");
}

// ---- state dumps -------------------------------------------------------------------------

void StateDump::addWriter(Writer w) {
    writers().push_back(std::move(w));
}
void StateDump::clearWriters() {
    writers().clear();
}

namespace {
// Writing a reference needs just the target's id, so resolving an id back to an object is left as
// null.
struct IdsOnly : RefContext {
    GameObject* resolve(const std::string&) override { return nullptr; }
    std::string idOf(const GameObject& obj) const override { return obj.id(); }
};

/// Every saved field of every object marked for the save file, by object id and class.
Json savedFields(Scene& scene) {
    IdsOnly ids;
    Json out = Json::object();
    for (GameObject* g : scene.allObjects()) {
        // The id is the key in the output, so an object without one is left out.
        if (!g->saved() || g->id().empty()) continue;
        Json obj = Json::object();
        for (auto& c : g->components()) {
            Json fields = Json::object();
            for (const FieldInfo& f : c->classInfo().fields)
                if (f.saved()) fields[f.name] = f.write(*c, ids);
            // Components without saved fields, and objects left with no components, add no empty
            // entries.
            if (!fields.empty()) obj[c->className()] = std::move(fields);
        }
        if (!obj.empty()) out[g->id()] = std::move(obj);
    }
    return out;
}
} // namespace

Json StateDump::snapshot(Engine& engine) {
    Json j = Json::object();
    j["frame"] = engine.clock().frameCount;
    j["time"] = engine.clock().time;
    j["scene"] = engine.activeSceneName();
    // Without a scene the snapshot still carries frame, time and scene name, but no "saved"
    // section.
    if (!engine.scene()) return j;
    j["saved"] = savedFields(*engine.scene());
    // Writers run in registration order on the whole object, so one that reuses a key, "saved"
    // included, overwrites what was there.
    for (auto& w : writers())
        w(*engine.scene(), j);
    return j;
}

Status StateDump::write(Engine& engine, const std::filesystem::path& file) {
    std::string text = snapshot(engine).dump(2) + "\n";
    // The text goes to a sibling file ("state.json" gives "state.json.tmp") that is then renamed,
    // so the target is not truncated while writing. Staying in the same folder keeps the rename
    // within one directory.
    auto tmp = file;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return Status::Error(file.string() + ": cannot be written");
        out << text;
        if (!out) return Status::Error(file.string() + ": cannot be written");
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) return Status::Error(file.string() + ": " + ec.message());
    return Status::Ok();
}

} // namespace eng
