// The page manager's state and the routines over it: a page is held as two tables
// (text rows, choice rows), written out whole by every insert and read back by running
// it through the preview interpreter. Plain C++: the windows only show what is here.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace vor {

// The caption of the page manager's boxes.
inline constexpr const char* kPageManagerTitle = "Vorlash bbs Manager";

struct Host;
class DataFolder;
class Dialogs;
struct MenuChoiceRow;

constexpr int kPageRows = 101;  // rows 0..100 of both tables

// A page-manager path on disk: a path from the file dialogs (starting with "/") is real;
// any other ("newpage.txt", "\bbs\main.txt", "." + "\bbs\x") lies under the data folder.
std::filesystem::path PageFilePath(const DataFolder& data, std::string_view path);
// The characters after the last backslash (or slash); the whole path when it has none.
std::string FileNameFromPath(std::string_view path);

// The page file layout the editor writes, from its two tables.
std::string PageFileBytes(const std::array<std::string, kPageRows>& textRows,
                          const std::array<MenuChoiceRow, kPageRows>& choices);
// What a new page holds.
std::string NewPageFileBytes();

enum class InsertOutcome {
  Done,       // the dialog closes
  KeepOpen,   // nothing changed (a bad row number, a refused name, a "No"); the dialog stays
};

class PageManager {
 public:
  // preview: the preview interpreter's host. Its BBS window text is the previewed text
  // and its choice table the page's choice rows, so the previewer fills them directly.
  explicit PageManager(Host& preview);
  PageManager(const PageManager&) = delete;
  PageManager& operator=(const PageManager&) = delete;

  Host& preview;
  std::array<std::string, kPageRows> TextLineTable;
  std::array<MenuChoiceRow, kPageRows>& MenuChoiceTable;
  std::string& PreviewText;
  std::string PageText;
  std::string EditorMode = "PAGE";
  std::string MenuKeyword;
  std::string PagePath;
  std::string pageFileLabel = "newpage.txt";  // the file every insert rewrites
  std::string BbsDataRoot;
  std::string LinkMode = "FILE";
  std::string PageDirectory;
  std::string loadSaveMode;      // the load/save dialog's mode label
  std::string loadSaveName;      // its name box
  bool cursorShown = false;      // the painter's cursor, flipped on every tick
  // The last load stopped part-way or could not read its page: the tables no longer
  // hold a whole page, so the next insert asks before it rewrites a file from them.
  bool loadIncomplete = false;

  // Start-up: modes, and the BBS data folder from the path file.
  void InitManager();

  void ClearTextLines();
  void ClearChoiceTable();
  // Writes the tables to the page file label's file; says so when it cannot.
  bool SavePageFile();
  // mode "OPEN" (any case) empties the tables and previews the file; false when the file
  // cannot be read (the tables stay emptied).
  bool OpenPageFile(const std::string& path, std::string mode);
  // Runs a page text through the previewer, one line at a time; false when a line failed.
  bool ProcessBbsPage(const std::string& pageText);
  // PreviewText's lines into the text rows; lines beyond row 100 are not kept (said).
  void SplitPreviewLines();

  // Menu commands and dialog buttons.
  void NewPageMenu();       // asks for the name; the window then shows the load/save dialog
  void OpenPageMenu();
  void SavePageMenu();      // proposes a name in the load/save dialog
  void ConfirmLoadSave(const std::string& folder);
  InsertOutcome InsertPageItem(const std::string& mode, const std::string& rowText,
                               const std::string& content);
  void ManagerKeyPress(char key);

  // What the windows show, from the state alone.
  std::string PainterText(const std::string& timeText) const;
  std::string ChoiceListText() const;
  std::string TextRowsListText() const;

  DataFolder& data() const;
  Dialogs& dialogs() const;
  std::filesystem::path OnDisk(std::string_view path) const;

 private:
  bool ConfirmRewriteAfterFailedLoad();
};

}  // namespace vor
