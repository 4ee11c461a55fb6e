/*
 * Finds, loads and caches plug-in libraries named lib<name>.so in the lib folder beside the
 * executable's bin folder. Each library lists its functions through an entries function, and
 * PluginLibrary looks declarations up in that list. LoadPluginLibrary applies any test substitute,
 * returns a cached library when one is loaded under the resolved name, and otherwise checks the
 * file, opens it and hands it the picture host. Pictures cross the plug-in boundary as PictureData
 * pointers.
 */
#include "platform/Plugins.h"

#include <dlfcn.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/Exceptions.h"
#include "platform/Picture.h"
#include "platform/pictures/PictureData.h"
#include "platform/plugins/ApplicationLibraries.h"
#include "platform/qt/PictureImpl.h"

namespace fw {

namespace {

const PluginEntry* EntriesOf(void* handle)
{
    // The entries function returns an array ended by an entry whose declaration is null; a library
    // without the symbol gives nullptr.
    auto entries = reinterpret_cast<PluginEntriesFunction>(dlsym(handle, TAVRINE_PLUGIN_ENTRIES));
    return entries ? entries() : nullptr;
}

std::string ExecutableFolder()
{
    std::error_code error;
    // /proc/self/exe is Linux's link to the running executable; when it cannot be read the folder
    // is "", and no plug-in folder is searched.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::map<std::string, std::shared_ptr<PluginLibrary>>& Loaded()
{
    // Function-local statics are built on first use, so they exist before any load asks for them.
    static std::map<std::string, std::shared_ptr<PluginLibrary>> libraries;
    return libraries;
}

std::map<std::string, std::string>& Substitutes()
{
    static std::map<std::string, std::string> substitutes;
    return substitutes;
}

// The path of lib<name>.so in the first folder that has it, or "". Only the
// file's presence is asked (one stat), never its content.
std::string FindLibrary(const std::string& name, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders) {
        std::string path = folder + "/lib" + name + ".so";
        struct stat status;
        if (::stat(path.c_str(), &status) == 0)
            return path;
    }
    return "";
}

std::string MissingMessage(const std::string& name, const std::vector<std::string>& folders)
{
    // The message names the folder searched, or says it could not be found when no folder is
    // known.
    const std::string where = folders.empty() ? std::string("the game's lib folder (the game cannot tell where it is)")
                                              : folders.front();
    return "The plug-in library lib" + name + ".so is missing: it is not in " + where
        + ". The game looks for its libraries only in the folder lib beside the folder bin that holds it; "
          "install the whole application folder, with bin, lib and Resources side by side.";
}

// What the framework offers every plug-in library.
const PictureHost& Host()
{
    // Built once on first call; the same host lives as long as the program, so libraries may keep
    // its address.
    static const PictureHost host = [] {
        PictureHost h;
        h.captureScreen = &CaptureScreenForPlugin;
        return h;
    }();
    return host;
}

} // namespace

PluginLibrary::PluginLibrary(std::string name, std::string path, void* handle)
    : m_name(std::move(name))
    , m_path(std::move(path))
    , m_handle(handle)
{
}

void* PluginLibrary::Function(const std::string& declaration) const
{
    if (const PluginEntry* entry = EntriesOf(m_handle)) {
        for (; entry->declaration; ++entry) {
            // An entry with the declaration but no function does not count as found.
            if (declaration == entry->declaration && entry->function)
                return entry->function;
        }
    }
    // Reached only when no usable entry matched; Require then throws the error naming the
    // declaration.
    Require({ declaration });
    return nullptr;
}

std::vector<std::string> PluginLibrary::Declarations() const
{
    std::vector<std::string> declarations;
    if (const PluginEntry* entry = EntriesOf(m_handle)) {
        for (; entry->declaration; ++entry)
            declarations.emplace_back(entry->declaration);
    }
    return declarations;
}

void PluginLibrary::Require(const std::vector<std::string>& declarations) const
{
    std::vector<std::string> missing;
    for (const std::string& declaration : declarations) {
        bool found = false;
        if (const PluginEntry* entry = EntriesOf(m_handle)) {
            // Each declaration is matched against the whole list, and every one missing is
            // collected before one error names them all.
            for (; entry->declaration && !found; ++entry)
                found = declaration == entry->declaration && entry->function;
        }
        if (!found)
            missing.push_back(declaration);
    }
    if (missing.empty())
        return;
    std::string list;
    for (const std::string& declaration : missing)
        list += (list.empty() ? "\"" : ", \"") + declaration + "\"";
    throw PluginLoadException("The plug-in library " + m_path + " lacks the function"
        + (missing.size() > 1 ? "s " : " ") + list
        + " that the game needs, so it does not belong to this version of the game. "
          "Install the lib folder that came with this game.");
}

std::vector<std::string> PluginFolders()
{
    const std::string exeFolder = ExecutableFolder();
    if (exeFolder.empty())
        return {};
    // For an executable at /opt/game/bin/game the only folder is /opt/game/lib.
    return { (std::filesystem::path(exeFolder).parent_path() / "lib").string() };
}

std::shared_ptr<PluginLibrary> LoadPluginLibrary(const std::string& requested)
{
    const auto substitute = Substitutes().find(requested);
    // The substitute name is both the file looked for and the cache key.
    const std::string& name = substitute == Substitutes().end() ? requested : substitute->second;
    auto& loaded = Loaded();
    if (auto found = loaded.find(name); found != loaded.end())
        return found->second;

    const auto folders = PluginFolders();
    const std::string path = FindLibrary(name, folders);
    if (path.empty())
        throw PluginLoadException(MissingMessage(name, folders));
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not on a
    // later call; RTLD_LOCAL keeps the library's symbols out of other libraries' lookups.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw PluginLoadException("The plug-in library " + path + " could not be loaded: "
            + (why ? why : "unknown error")
            + ". Install the libraries it needs, or the lib folder that came with this game.");
    }
    if (!EntriesOf(handle))
        throw PluginLoadException("The file " + path
            + " is not a plug-in library of this game: it lists no functions. "
              "Install the lib folder that came with this game.");
    // The attach function is optional; a library without it gets no host.
    if (auto attach = reinterpret_cast<PluginAttachFunction>(dlsym(handle, TAVRINE_PLUGIN_ATTACH)))
        attach(&Host());
    auto library = std::make_shared<PluginLibrary>(name, path, handle);
    // Only a library that passed every check is cached, and the same object is returned on every
    // later request for the name.
    loaded.emplace(name, library);
    return library;
}

void RequireApplicationLibraries()
{
    const auto folders = PluginFolders();
    for (const char* name : ApplicationLibraries) {
        // Only the presence of each file is checked; nothing is loaded.
        if (FindLibrary(name, folders).empty())
            throw PluginLoadException(MissingMessage(name, folders));
    }
}

void SubstitutePluginLibraryForTests(const std::string& name, const std::string& substitute)
{
    // An empty substitute removes the entry, so the name loads its own library again.
    if (substitute.empty())
        Substitutes().erase(name);
    else
        Substitutes()[name] = substitute;
}

std::shared_ptr<Picture> PictureFromPlugin(void* result)
{
    // Ownership of the plug-in's heap PictureData passes here; it is freed on return whether or
    // not a picture is made.
    std::unique_ptr<PictureData> data(static_cast<PictureData*>(result));
    if (!data || data->stored.isNull())
        return nullptr;
    return PictureImpl::Adopt(std::move(*data));
}

const void* PictureForPlugin(const Picture& picture)
{
    // The pointer is to the picture's held data, possibly reduced, and lives as long as the
    // picture does.
    return &picture.Impl().Data();
}

} // namespace fw
