// new, export and import: menu files and their JSON form.
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/module/MenuFile.h"
#include "host/json/MenuJson.h"

namespace {

void RunNew(const Invocation& invocation, std::string& strStdout)
{
    // Checked first, so that a refused terminal costs neither a module load nor a new object.
    RefuseBinaryToTerminal(invocation, invocation.positionals[0]);
    std::unique_ptr<Module> module = LoadModule(invocation);
    // No menu file is read: the record written is that of an object just created, which is the
    // sample menu.
    Extension object = module->Create();
    WriteMenuFile(invocation.positionals[0], StoreRecord(*object), strStdout);
}

void RunExport(const Invocation& invocation, std::string& strStdout)
{
    // The module is declared before the menu and so outlives it. No terminal check is needed,
    // since the output is text.
    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, invocation.positionals[0]);
    // The version found while loading goes along separately, because the object alone is not what
    // MenuToJson gets it from.
    strStdout += MenuToJson(*menu.object, menu.nVersion);
}

void RunImport(const Invocation& invocation, std::string& strStdout)
{
    const std::string& jsonPath = invocation.positionals[0];
    RefuseBinaryToTerminal(invocation, invocation.positionals[1]);
    // Declared outside the block so that the raw file bytes are freed at its end, before the
    // module is loaded; only the UTF-8 text lives on.
    std::string utf8;
    {
        const std::string text = ReadFileBytes(jsonPath);
        // NUL characters are refused on the bytes as read, before any conversion.
        RefuseNul(text, SourceName(jsonPath));
        utf8 = TextToUtf8(text, SourceName(jsonPath));
    }
    std::unique_ptr<Module> module = LoadModule(invocation);
    // The text is moved in, so utf8 must not be used afterwards. The whole record is built before
    // WriteMenuFile is called; an error thrown for the JSON therefore leaves an existing menu file
    // as it was.
    std::string record = MenuFromJson(*module, std::move(utf8), SourceName(jsonPath));
    WriteMenuFile(invocation.positionals[1], record, strStdout);
}

} // namespace

// A const object at namespace scope is local to its file unless declared extern, so the word is
// needed for other files to link to it. RunNew reads positionals[0] without a check and relies on
// the argument counts 1, 1 given here.
extern const CommandInfo kNewCommand = {
    "new", "MENU", "writes a new menu file (the sample menu)",
    "Start a menu of your own from it: change it in JSON (tresslin export, then\n"
    "tresslin import) or in the editor (tresslin edit).\n"
    "\n"
    "Examples:\n"
    "  tresslin new menu.bin\n"
    "  tresslin new - --force | tresslin export -",
    1, 1, {ForceOption()}, RunNew,
};

// There is no ForceOption here because JSON may go to a terminal; RunExport never asks for it.
extern const CommandInfo kExportCommand = {
    "export", "MENU", "prints a menu file as JSON",
    "Every setting of the menu and every item (text, url, target, icon,\n"
    "textCopy, expanded, children), in the order the menu file holds them.\n"
    "Colours are \"#RRGGBB\". The first key, \"$schema\", names the JSON Schema\n"
    "that comes with the tool (share/tresslin/tresslin-menu.schema.json): an\n"
    "editor that knows it checks and completes what you write.\n"
    "\n"
    "Examples:\n"
    "  tresslin export menu.bin > menu.json\n"
    "  tresslin export menu.bin | grep color",
    1, 1, {}, RunExport,
};

// RunImport takes the JSON path from positionals[0] and the menu path from positionals[1]
// unchecked, so both counts have to stay 2 and the order has to match the usage text.
extern const CommandInfo kImportCommand = {
    "import", "JSON MENU", "makes a menu file from JSON",
    "A key you leave out keeps the value of a new menu; \"items\", when given,\n"
    "replaces the sample menu. Values must mean something: fontStyle 0 to 3,\n"
    "animation 0 or 1, easing 0 to 32, duration 0 to 60000 milliseconds,\n"
    "fontSize one of the style page's sizes, and an icon a name that\n"
    "tresslin icons lists, or empty. A mistake is named with its key, as in\n"
    "items[2].children[0].txt, and nothing is written.\n"
    "\n"
    "Examples:\n"
    "  tresslin import menu.json menu.bin\n"
    "  tresslin import menu.json /dev/null     (only checks the JSON)",
    2, 2, {ForceOption()}, RunImport,
};
