/*
 * Takes the game from its command line to its exit code. Options are parsed first, then the
 * project file is read, and the engine gets its services, collision rules and installers before
 * the first scene loads. The main loop feeds window events and scripted input into the engine
 * ahead of each step, until a frame limit, a quit request or an error ends it. Game switches and
 * installers sit in lists that other code fills through addSwitch and addInstaller, which has to
 * happen before runApplication reads them.
 */
#include "engine/app/application.hpp"

#include "engine/app/input_script.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/input/scripted_device.hpp"
#include "engine/input/sdl_device.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/storage_paths.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/render_system.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifndef ULB_VERSION
#define ULB_VERSION "0.0.0"
#endif
#ifndef ULB_SOURCE_DIR
// Also the last fallback for the asset root, when neither --assets nor the environment names one.
#define ULB_SOURCE_DIR "."
#endif

namespace eng {

const char* buildVersion() {
    return ULB_VERSION;
}

namespace {
// A switch added by the game. The name is kept without its leading dashes, and
// AppOptions::switches stores it in the same form.
struct GameSwitch {
    std::string name, help;
};
std::vector<GameSwitch>& gameSwitches() {
    // A local static exists from the first call on, so switches can be added during static
    // initialisation.
    static std::vector<GameSwitch> list;
    return list;
}
// Expects the argument with its dashes. The pointer leads into the vector, so it must not be kept
// across a later addSwitch, which may move the elements.
const GameSwitch* findSwitch(const std::string& arg) {
    for (const GameSwitch& g : gameSwitches())
        if (arg == "--" + g.name) return &g;
    return nullptr;
}
} // namespace

bool AppOptions::hasSwitch(const std::string& name) const {
    return std::find(switches.begin(), switches.end(), name) != switches.end();
}

std::string usage() {
    std::string game;
    for (const GameSwitch& g : gameSwitches()) {
        std::string left = "  --" + g.name;
        // Pads to column 23, where the help texts below start. A name too long for that still gets
        // one space before its help text.
        left.resize(std::max<size_t>(left.size() + 1, 23), ' ');
        game += left + g.help + "\n";
    }
    return "usage: ulbrenteza [options]\n"
           "  --help               show this help and exit\n"
           "  --version            print the version and exit\n"
           "  --headless           no window and no sound\n"
           "  --frames N           quit after N frames\n"
           "  --fixed-dt S         advance every frame by S seconds\n"
           "  --seed N             seed of the random source\n"
           "  --data-dir DIR       where preferences and saves are kept\n"
           "  --scene NAME         start in this scene instead of the boot scene\n"
           "  --assets DIR         folder holding scenes/ and assets/\n"
           "  --width W --height H window size (default 1280 x 720)\n"
           "  --fullscreen         start in full screen\n"
           "  --gles               draw with OpenGL ES 3.0 (as on phones) instead of OpenGL 3.3\n"
           "  --screenshot FILE    write the last frame to a PNG file\n"
           "  --input-script FILE  drive the game from a scripted input file\n"
           "  --dump-state FILE    write a JSON snapshot of the game state at exit\n"
           "  --load-save          load the saved game as soon as the main scene starts\n" +
           game;
}

// Adds a switch that parseCommandLine will accept and usage will list. A clash with an existing
// name is logged and the new switch is dropped, so the first registration stays.
void addSwitch(const std::string& name, const std::string& help) {
    // Has to match the options tested in parseCommandLine. Those tests come before the game
    // switches, so a game switch sharing a name missing here would be listed in the help but never
    // matched.
    static const char* engineOwn[] = {"help",     "version",    "headless",     "frames",
                                      "fixed-dt", "seed",       "data-dir",     "scene",
                                      "assets",   "width",      "height",       "fullscreen",
                                      "gles",     "screenshot", "input-script", "dump-state",
                                      "load-save"};
    for (const char* own : engineOwn)
        if (name == own) {
            Log::error("switch --" + name + " is the engine's own");
            return;
        }
    if (findSwitch("--" + name)) {
        Log::error("switch --" + name + " is registered twice");
        return;
    }
    gameSwitches().push_back({name, help});
}

namespace {

// Succeeds only when the whole string is a number: "12x" stops after two of three characters and
// fails. Empty and out-of-range input makes the std functions throw, which also counts as failure.
// The output may have been changed even when the result is false.
template <typename T> bool parseNumber(const std::string& s, T& out) {
    try {
        size_t used = 0;
        if constexpr (std::is_same_v<T, float>)
            out = std::stof(s, &used);
        else if constexpr (std::is_same_v<T, long>)
            out = std::stol(s, &used);
        else if constexpr (std::is_same_v<T, int>)
            out = std::stoi(s, &used);
        else
            out = T(std::stoull(s, &used));
        return used == s.size();
    } catch (...) {
        return false;
    }
}

} // namespace

// Reads the arguments from left to right and stops at the first error. When an option with a value
// is repeated, the last one wins.
Result<AppOptions> parseCommandLine(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. Whatever follows is taken, even text that starts with dashes.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // The reference a stays bound to the option itself after value has advanced i, so the
        // message names the option and not its value.
        auto bad = [&](const std::string& why) {
            return Status::Error(a + ": " + why + "\n" + usage());
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--gles")
            o.gles = true;
        else if (a == "--load-save")
            o.loadSave = true;
        else if (a == "--frames") {
            long n = 0;
            // Zero is accepted: the game then starts up and shuts down without stepping a frame.
            if (!value(v) || !parseNumber(v, n) || n < 0) return bad("needs a frame count");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            float dt = 0;
            // Written as !(dt > 0) so that NaN, which stof can parse, is rejected along with zero
            // and negative values. Exactly 1 is allowed.
            if (!value(v) || !parseNumber(v, dt) || !(dt > 0.f) || dt > 1.f)
                return bad("needs seconds between 0 and 1");
            o.fixedDt = dt;
        } else if (a == "--seed") {
            uint64_t s = 0;
            // stoull would wrap "-1" round to a huge number instead of failing, so a leading minus
            // is refused here.
            if (!value(v) || v.empty() || v[0] == '-' || !parseNumber(v, s))
                return bad("needs a number");
            o.seed = s;
        } else if (a == "--width" || a == "--height") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n) || n < render::MinWindowSide ||
                n > render::MaxWindowSide)
                return bad(str("needs pixels from ", render::MinWindowSide, " to ",
                               render::MaxWindowSide));
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot" ||
                   a == "--input-script" || a == "--dump-state" || a == "--scene") {
            if (!value(v) || v.empty()) return bad("needs a value");
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--assets")
                o.assetRoot = v;
            else if (a == "--screenshot")
                o.screenshot = v;
            else if (a == "--input-script")
                o.inputScript = v;
            else if (a == "--dump-state")
                o.dumpState = v;
            else
                o.scene = v;
        } else if (const GameSwitch* g = findSwitch(a)) {
            // A repeated game switch is stored once.
            if (!o.hasSwitch(g->name)) o.switches.push_back(g->name);
        } else {
            return Status::Error("unknown option '" + a + "'\n" + usage());
        }
    }
    return o;
}

namespace {

/// One side of an ignored pair: a layer name of the project or a number 0-31.
Result<int> projectLayer(const Json& j) {
    if (j.is_string()) {
        int l = Layers::NameToLayer(j.get<std::string>());
        if (l < 0) return Status::Error("unknown layer '" + j.get<std::string>() + "'");
        return l;
    }
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l < 0 || l > 31) return Status::Error(str("layer ", l, " is outside 0-31"));
        return l;
    }
    return Status::Error("a layer is a name or a number 0-31, got " + j.dump());
}

// Appends each pair to out and stops at the first bad one, leaving the earlier pairs in place.
// Errors carry the position counted from zero, so a fault in the third pair starts with
// "ignoreLayerCollisions[2]: ".
Status readIgnoredCollisions(const Json& list, std::vector<std::pair<int, int>>& out) {
    const char* key = "ignoreLayerCollisions";
    if (!list.is_array())
        return Status::Error(str(key, ": expected a list of layer pairs, e.g. [[\"A\", \"B\"]]"));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& pair = list[i];
        std::string at = str(key, "[", i, "]: ");
        if (!pair.is_array() || pair.size() != 2)
            return Status::Error(at + "expected a pair of layers, got " + pair.dump());
        Result<int> a = projectLayer(pair[0]);
        if (!a) return Status::Error(at + a.status().message());
        Result<int> b = projectLayer(pair[1]);
        if (!b) return Status::Error(at + b.status().message());
        out.emplace_back(a.value(), b.value());
    }
    return Status::Ok();
}

} // namespace

// Reads the project's names and layer rules. Layer names go straight into the global Layers table,
// while the ignored pairs are only collected here and take effect in applyProject.
Result<ProjectInfo> loadProject(const std::filesystem::path& assetRoot) {
    ProjectInfo info;
    auto path = assetRoot / "scenes" / "project.json";
    // A project file is optional; without one the defaults of ProjectInfo stand.
    if (!std::filesystem::exists(path)) return info;
    auto j = SceneLoader::readJson(path);
    if (!j) return j.status();
    const Json& p = j.value();
    // The JSON library throws when a value has the wrong type, and the catch below turns that into
    // an error that names the file.
    try {
        info.product = p.value("product", info.product);
        info.bootScene = p.value("bootScene", info.bootScene);
        info.mainScene = p.value("mainScene", info.mainScene);
        if (p.contains("layers"))
            for (auto& [name, index] : p["layers"].items()) {
                int l = index.get<int>();
                if (l < 0 || l > 31) return Status::Error(path.string() + ": bad layer " + name);
                Layers::set(l, name);
            }
        // Must follow the layers block, because a pair may refer to a layer by a name defined
        // there.
        if (p.contains("ignoreLayerCollisions")) {
            Status st = readIgnoredCollisions(p["ignoreLayerCollisions"], info.ignoredCollisions);
            if (!st) return Status::Error(path.string() + ": " + st.message());
        }
    } catch (const std::exception& e) {
        return Status::Error(path.string() + ": " + e.what());
    }
    return info;
}

// Only switches collisions off, so pairs not listed keep their setting. Without a physics system
// it does nothing.
void applyProject(Engine& engine, const ProjectInfo& project) {
    PhysicsSystem* physics = engine.system<PhysicsSystem>();
    if (!physics) return;
    for (auto [a, b] : project.ignoredCollisions)
        physics->setLayerCollision(a, b, false);
}

static std::vector<AppInstaller>& installers() {
    static std::vector<AppInstaller> list;
    return list;
}

// Installers run in the order they were added, once the services exist and before the first scene
// loads. One added after that point is not called.
void addInstaller(AppInstaller fn) {
    installers().push_back(std::move(fn));
}

namespace {

/// SDL's video and controller subsystems for the windowed game; released at the end.
struct SdlSession {
    // Stays false when SDL_Init fails, and the destructor then skips SDL_Quit.
    bool ok = false;
    SdlSession() { ok = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0; }
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
};

// Empties the event queue once per frame. A quit event is acted on even when there is no device to
// pass events to.
void pumpEvents(Engine& engine, SdlDevice* device) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) engine.quit();
        if (device) device->handleEvent(e);
    }
}

// Prints to stderr and hands the code back, so a caller can report and return in one statement.
int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return code;
}

} // namespace

// Returns 0 after a normal run, 2 for a bad command line and 1 for the other failures handled
// here.
int runApplication(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (!parsed) return fail(parsed.status().message(), 2);
    AppOptions opt = parsed.value();
    if (opt.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    // The order is --assets, then a non-empty ULB_ASSET_ROOT, then the built-in directory.
    if (opt.assetRoot.empty()) {
        const char* env = std::getenv("ULB_ASSET_ROOT");
        opt.assetRoot = env && *env ? env : ULB_SOURCE_DIR;
    }
    if (Status reg = Registry::check(); !reg) return fail(reg.message());
    auto project = loadProject(opt.assetRoot);
    if (!project) return fail(project.status().message());
    // Answered only after the project has loaded, since the output includes the product name. A
    // project file that cannot be read therefore makes --version fail too.
    if (opt.version) {
        std::printf("%s %s\n", project->product.c_str(), buildVersion());
        return 0;
    }
    // Loaded before SDL starts, so a bad script ends the run without opening a window.
    std::optional<InputScript> script;
    if (!opt.inputScript.empty()) {
        auto loaded = InputScript::load(opt.inputScript);
        if (!loaded) return fail(loaded.status().message());
        script = std::move(loaded.value());
    }
    StoragePaths::setAppName("ulbrenteza");
    // Set before the preferences are opened and before dataDir() is read for the navigation cache.
    if (!opt.dataDir.empty()) StoragePaths::setOverride(opt.dataDir);
    if (Status ps = Preferences::shared().open(Preferences::defaultFile()); !ps)
        Log::error(ps.message()); // set aside; the game starts from its defaults
    // A given seed makes the random source repeatable; otherwise the clock's tick count varies it
    // from run to run.
    if (opt.seed)
        Random::seed(*opt.seed);
    else
        Random::seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));

    // Declared before the engine and the services so that it is destroyed after them, and SDL_Quit
    // runs when they are already gone. It stays null in a headless run.
    std::unique_ptr<SdlSession> sdl;
    if (!opt.headless) {
        sdl = std::make_unique<SdlSession>();
        if (!sdl->ok) return fail(std::string("cannot start SDL: ") + SDL_GetError());
    }
    Engine engine(EngineConfig{opt.assetRoot, 0.02f});
    ServiceOptions so;
    so.headless = opt.headless;
    so.width = opt.width;
    so.height = opt.height;
    so.fullscreen = opt.fullscreen;
    so.gles = opt.gles;
    so.title = project->product;
    so.navCache = StoragePaths::dataDir() / "navcache";
    auto services = installServices(engine, so);
    if (!services) return fail(services.status().message());
    // Comes after installServices, because applyProject returns quietly without a physics system
    // and one added later would miss the ignored pairs.
    applyProject(engine, project.value());
    if (services->sdl) services->sdl->openAttached();
    if (script) { // a scripted player sits at a keyboard and mouse
        services->scripted->setKeyboardPresent(true);
        services->scripted->setMousePresent(true);
    }
    auto* render = engine.system<render::RenderSystem>();
    if (render && !opt.screenshot.empty())
        render->scheduleScreenshot(opt.screenshot.string(), uint64_t(opt.frames.value_or(1)));
    for (auto& install : installers())
        install(engine, opt);

    std::string first = opt.scene.empty() ? project->bootScene : opt.scene;
    Status s = engine.loadSceneNow(first);
    if (!s) return fail(s.message());

    int code = 0;
    // An empty name means the --dump-state path, and nothing is written if that is empty too. A
    // failed write is logged but leaves the exit code alone.
    auto dump = [&](const std::string& file) {
        std::filesystem::path target = file.empty() ? opt.dumpState : std::filesystem::path(file);
        if (target.empty()) return;
        Status st = StateDump::write(engine, target);
        if (!st) Log::error(st.message());
    };
    const float fixedDt = opt.fixedDt.value_or(1.f / 60.f);
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; !opt.frames || frame < *opt.frames; ++frame) {
        float dt = fixedDt;
        auto now = std::chrono::steady_clock::now();
        // Only a windowed run without --fixed-dt uses measured time: frames starting 20 ms apart
        // give dt = 0.02. The first frame has no predecessor and takes 1/60, as does every
        // headless frame unless --fixed-dt is given, so headless steps do not depend on the
        // machine's speed.
        if (!opt.fixedDt && !opt.headless && frame > 0)
            dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (sdl) pumpEvents(engine, services->sdl);
        if (script) {
            // Scripted input is fed in before the step, so the frame about to run sees it. A
            // script error ends the loop but still goes through the final dump and shutdown below.
            Status st = script->advance(engine, *services->scripted);
            if (!st) {
                code = fail(st.message());
                break;
            }
            // These dumps are written ahead of engine.step, so they show the state left by the
            // previous frame.
            for (auto& f : script->takeDumps())
                dump(f);
            // The request is checked only after the step below, so the current frame still runs.
            if (script->quitRequested()) engine.quit();
        }
        engine.step(dt);
        if (!engine.lastLoadStatus().ok()) {
            code = 1; // the failed load has logged its error
            break;
        }
        if (engine.quitRequested()) break;
    }
    // The result is looked at after the loop, so a failed screenshot changes the exit code without
    // cutting the run short.
    if (render && render->scheduledScreenshot() && !render->scheduledScreenshot()->ok())
        code = fail(render->scheduledScreenshot()->message());
    // Written before shutdown, while the engine still holds the state to be saved.
    if (!opt.dumpState.empty()) dump({});
    engine.shutdown();
    return code;
}

} // namespace eng
