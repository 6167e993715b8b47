// new, export and import: menu files and their JSON form.
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/module/MenuFile.h"
#include "host/json/MenuJson.h"

namespace {

void RunNew(const Invocation& invocation, std::string& strStdout)
{
    RefuseBinaryToTerminal(invocation, invocation.positionals[0]);
    std::unique_ptr<Module> module = LoadModule(invocation);
    Extension object = module->Create();
    WriteMenuFile(invocation.positionals[0], StoreRecord(*object), strStdout);
}

void RunExport(const Invocation& invocation, std::string& strStdout)
{
    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, invocation.positionals[0]);
    strStdout += MenuToJson(*menu.object, menu.nVersion);
}

void RunImport(const Invocation& invocation, std::string& strStdout)
{
    const std::string& jsonPath = invocation.positionals[0];
    RefuseBinaryToTerminal(invocation, invocation.positionals[1]);
    std::string utf8;
    {
        const std::string text = ReadFileBytes(jsonPath);
        RefuseNul(text, SourceName(jsonPath));
        utf8 = TextToUtf8(text, SourceName(jsonPath));
    }
    std::unique_ptr<Module> module = LoadModule(invocation);
    std::string record = MenuFromJson(*module, std::move(utf8), SourceName(jsonPath));
    WriteMenuFile(invocation.positionals[1], record, strStdout);
}

} // namespace

extern const CommandInfo kNewCommand = {
    "new", "MENU", "writes the record of a new menu (the defaults and the sample menu)", nullptr,
    1, 1, {ForceOption()}, RunNew,
};

extern const CommandInfo kExportCommand = {
    "export", "MENU", "prints the menu as JSON",
    "Keys in record order: version, id, items (each with text, url, target, icon,\n"
    "textCopy, expanded and children), fontName, fontSize, reserved1, the four\n"
    "colours, fontStyle, reserved2, the four paddings, animation, duration,\n"
    "easing, reserved3 and breakpoints.",
    1, 1, {}, RunExport,
};

extern const CommandInfo kImportCommand = {
    "import", "JSON MENU", "builds a menu from JSON (the form export prints) and writes its record",
    "The menu starts as a new one: a key that is missing keeps the new menu's\n"
    "value, and \"items\", when present, replaces the sample menu. Colours are\n"
    "numbers from 0 to 4294967295 or \"#RRGGBB\" strings; \"expanded\" is an integer\n"
    "or true/false; \"version\" is ignored (the record written is version 101).",
    2, 2, {ForceOption()}, RunImport,
};
