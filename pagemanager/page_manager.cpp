/*
 * Loads, edits and saves bulletin-board pages held as 101 text rows and 101 choice rows. A load
 * empties both tables and runs the page text through the preview interpreter, which fills
 * PreviewText and the choice rows inside the host's state; SplitPreviewLines then cuts PreviewText
 * into text rows. Inserting a row goes the other way: it changes one table entry and rewrites the
 * whole file named by pageFileLabel. A load that cannot read its file sets loadIncomplete, which
 * makes the next row insert ask first.
 */
#include "page_manager.h"

#include <cmath>
#include <system_error>

#include "datafolder.h"
#include "dialogs.h"
#include "host.h"
#include "previewer.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTitle = kPageManagerTitle;

// An insert's content cut into words stops at a CR: a word never carries one into a
// page line.
std::string WithoutLineBreaks(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out.push_back(c);
  return out;
}

}  // namespace

fs::path PageFilePath(const DataFolder& data, std::string_view path) {
  if (!path.empty() && path.front() == '/') return DataFolder::ResolveUnder("/", path);
  return data.Resolve(path);
}

std::string FileNameFromPath(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Empty text rows and choices without a keyword are left out, so gaps do not survive a save and
// reload: if only rows 3 and 7 hold text, it comes back in rows 0 and 1. The dashes ahead of
// BBS@CLS do not return as a row, since the previewer's BBS@CLS clears the text so far.
std::string PageFileBytes(const std::array<std::string, kPageRows>& textRows,
                          const std::array<MenuChoiceRow, kPageRows>& choices) {
  std::string out = "BBS@TEXT ------------------\r\nBBS@CLS\r\n";
  for (const std::string& row : textRows)
    if (!row.empty()) out += "BBS@TEXT " + row + "\r\n\r\n";
  for (const MenuChoiceRow& c : choices) {
    if (c.keyword.empty()) continue;
    out += "BBS@CHOICE " + c.keyword + " " + c.target + " " + c.kind + " " + c.word4 + " " +
           c.word5 + "\r\n\r\n";
  }
  out += "BBS@END\r\n\r\n";
  return out;
}

std::string NewPageFileBytes() {
  return "BBS@TEXT -----------------\r\nBBS@TEXT ---- NEW PAGE ---\r\nBBS@END\r\n";
}

// MenuChoiceTable and PreviewText are references into the host's state, so what the interpreter
// writes there is at once the manager's data. The host must outlive the manager.
PageManager::PageManager(Host& p)
    : preview(p), MenuChoiceTable(p.state.MenuChoiceTable), PreviewText(p.state.BbsWindowText) {}

DataFolder& PageManager::data() const { return preview.data; }
Dialogs& PageManager::dialogs() const { return preview.dialogs; }
fs::path PageManager::OnDisk(std::string_view path) const { return PageFilePath(data(), path); }

void PageManager::InitManager() {
  EditorMode = "PAGE";
  LinkMode = "FILE";
  BbsDataRoot.clear();
  if (std::optional<std::string> bytes = data().ReadAll("\\VORPATH.INI")) {
    // Only the first line counts. With no file or no lines BbsDataRoot stays empty, and a new
    // page's label then starts with "\bbs\".
    std::vector<std::string> lines = TextFileLines(*bytes);
    if (!lines.empty()) BbsDataRoot = lines.front();
  }
}

void PageManager::ClearTextLines() {
  for (std::string& row : TextLineTable) row.clear();
}

void PageManager::ClearChoiceTable() {
  for (MenuChoiceRow& row : MenuChoiceTable) row = MenuChoiceRow{};
}

bool PageManager::SavePageFile() {
  if (!pageFileLabel.empty() &&
      DataFolder::WriteFileBytes(OnDisk(pageFileLabel), PageFileBytes(TextLineTable, MenuChoiceTable)))
    return true;
  dialogs().Message("The page could not be saved to \"" + pageFileLabel + "\".", kTitle,
                    DialogButtons::Ok, DialogIcon::Exclamation);
  return false;
}

bool PageManager::OpenPageFile(const std::string& path, std::string mode) {
  mode = UpperAscii(mode);
  if (mode != "OPEN") return true;
  PageText.clear();
  ClearTextLines();
  ClearChoiceTable();
  PreviewText.clear();
  std::optional<std::string> bytes;
  if (!path.empty()) bytes = DataFolder::ReadFileBytes(OnDisk(path));
  if (!bytes || bytes->empty()) {
    loadIncomplete = true;
    return false;
  }
  // Each line gets a closing break back, because ProcessBbsPage runs a piece only on meeting one;
  // a last line without it would be skipped.
  for (const std::string& line : TextFileLines(*bytes)) PageText += line + kCrLf;
  ProcessBbsPage(PageText);
  SplitPreviewLines();
  loadIncomplete = false;
  return true;
}

bool PageManager::ProcessBbsPage(const std::string& pageText) {
  bool ok = true;
  std::string piece;
  for (char c : pageText) {
    piece.push_back(c);
    if (c != '\r' && c != '\n') continue;
    // The call stands before "&& ok" so that later lines still run after one has failed. The LF of
    // a CR LF pair runs as a piece of its own.
    ok = PreviewExecute(preview, piece) && ok;
    // Such a line runs twice: whole, then again from its tenth character on as a statement of its
    // own.
    if (piece.size() >= 9 && UpperAscii(piece.substr(0, 9)) == "BBS@BASIC")
      ok = PreviewExecute(preview, piece.substr(9)) && ok;
    piece.clear();
  }
  return ok;
}

void PageManager::SplitPreviewLines() {
  std::string line;
  int row = 0;
  bool dropped = false;
  for (char c : PreviewText) {
    if (c != '\r' && c != '\n') {
      line.push_back(c);
      continue;
    }
    // A CR after fewer than two characters does not end the line, while an LF does and drops it:
    // "A\r\n" leaves no row, but "A\rB\r" becomes the row "AB". Text after the last break is not
    // stored. Rows beyond those filled keep their old text, so callers empty the table first.
    if (c == '\r' && line.size() <= 1) continue;
    if (line.size() > 1) {
      if (row < kPageRows) TextLineTable[static_cast<size_t>(row++)] = line;
      else dropped = true;
    }
    line.clear();
  }
  if (dropped)
    dialogs().Message("The page shows more than 101 lines; only the first 101 were kept as "
                      "text rows.", kTitle, DialogButtons::Ok, DialogIcon::Exclamation);
}

void PageManager::NewPageMenu() {
  ClearTextLines();
  ClearChoiceTable();
  std::string answer = dialogs().Input("new page ", kTitle, "").value_or("");
  PagePath = answer;
  loadSaveName = answer;
}

void PageManager::OpenPageMenu() {
  std::optional<std::string> chosen = dialogs().OpenFileName("Open", data().Root().string());
  std::string path = chosen.value_or("");
  if (!OpenPageFile(path, "OPEN")) return;
  PagePath = path;
  // Its links name pages beside it, as the hosts serve them: look them up there rather
  // than in the current folder, where following one would only make an empty page.
  const size_t cut = path.find_last_of("\\/");
  // "/srv/bbs/main.txt" gives "/srv/bbs\"; the mixed separators are fine because path resolution
  // splits at either one.
  if (cut != std::string::npos) PageDirectory = path.substr(0, cut) + "\\";
}

void PageManager::SavePageMenu() {
  loadSaveMode = "SAVE";
  loadSaveName = FileNameFromPath(PagePath);
}

void PageManager::ConfirmLoadSave(const std::string& folder) {
  pageFileLabel = loadSaveName;
  // In any mode but OPEN only the save target changes; no file is written until the next row
  // insert.
  if (UpperAscii(loadSaveMode) != "OPEN") return;
  PageText.clear();
  ClearTextLines();
  ClearChoiceTable();
  PreviewText.clear();
  const std::string full = folder + "\\" + loadSaveName;
  std::optional<std::string> bytes = DataFolder::ReadFileBytes(OnDisk(full));
  if (!bytes) {
    loadIncomplete = true;
    return;
  }
  PageDirectory = folder + "\\";
  for (const std::string& line : TextFileLines(*bytes)) PageText += line + kCrLf;
  ProcessBbsPage(PageText);
  SplitPreviewLines();
  loadIncomplete = false;
  PagePath = full;
}

bool PageManager::ConfirmRewriteAfterFailedLoad() {
  if (!loadIncomplete) return true;
  DialogAnswer a = dialogs().Message(
      "The last page did not load completely. Rewrite \"" + pageFileLabel +
          "\" from the rows shown?",
      kTitle, DialogButtons::YesNo, DialogIcon::Question);
  // A "No" keeps the flag, so the next row insert asks again; a "Yes" clears it.
  if (a != DialogAnswer::Yes) return false;
  loadIncomplete = false;
  return true;
}

InsertOutcome PageManager::InsertPageItem(const std::string& mode, const std::string& rowText,
                                          const std::string& content) {
  const double number = std::nearbyint(LeadingNumber(rowText));
  // By default nearbyint rounds halves to the even number, so 100.5 becomes row 100 and is
  // accepted. The negated range also refuses a NaN, which must not reach the cast to size_t.
  if (!(number >= 0 && number <= 100)) return InsertOutcome::KeepOpen;
  const auto row = static_cast<size_t>(number);
  if (mode == "TEXT" || mode == "CHOICE") {
    if (!ConfirmRewriteAfterFailedLoad()) return InsertOutcome::KeepOpen;
    if (mode == "TEXT") {
      // A break left in the row would split its BBS@TEXT line in the file, and the rest would run
      // as a separate statement on the next load.
      TextLineTable[row] = WithoutLineBreaks(content);
    } else {
      std::array<std::string, 5> words;
      PreviewWords(content + "\r", words);
      for (std::string& w : words) w = WithoutLineBreaks(w);
      MenuChoiceTable[row] = {words[0], words[1], words[2], words[3], words[4]};
    }
    SavePageFile();
    return InsertOutcome::Done;
  }
  if (mode == "NEWPAGE") {
    std::optional<std::string> name = ReceivedFileName(content);
    if (!name) {
      dialogs().Message("\"" + content + "\" is not a page name: a name holds no \\, /, : "
                        "or control character and is not . or ..", kTitle, DialogButtons::Ok,
                        DialogIcon::Exclamation);
      return InsertOutcome::KeepOpen;
    }
    const std::string label = BbsDataRoot + "\\bbs\\" + *name;
    const fs::path target = OnDisk(label);
    std::error_code ec;
    if (fs::exists(target, ec) &&
        dialogs().Message("The page \"" + label + "\" exists. Replace it with a new page?",
                          kTitle, DialogButtons::YesNo, DialogIcon::Question) != DialogAnswer::Yes)
      return InsertOutcome::KeepOpen;
    if (!DataFolder::WriteFileBytes(target, NewPageFileBytes())) {
      dialogs().Message("The new page could not be written to \"" + label + "\".", kTitle,
                        DialogButtons::Ok, DialogIcon::Exclamation);
      return InsertOutcome::KeepOpen;
    }
    // The label moves only after the write succeeded, so a refusal leaves the old save target and
    // tables as they were. The tables now start empty, so the first row insert replaces the new
    // file's starting text.
    pageFileLabel = label;
    ClearTextLines();
    ClearChoiceTable();
    PreviewText.clear();
    loadIncomplete = false;
  }
  return InsertOutcome::Done;
}

void PageManager::ManagerKeyPress(char key) {
  if (key == '\b') {
    if (!MenuKeyword.empty()) MenuKeyword.pop_back();
  } else if (key == '\r') {
    PreviewRequestMenuChoice(*this, "VBTERM", MenuKeyword);
    MenuKeyword.clear();
  } else {
    MenuKeyword.push_back(key);
  }
}

std::string PageManager::PainterText(const std::string& timeText) const {
  std::string out = EditorMode + kCrLf + PagePath + kCrLf + "BBS:" + timeText + kCrLf;
  if (EditorMode == "PAGE") out += PreviewText + kCrLf + MenuKeyword + (cursorShown ? "_" : " ");
  return out;
}

std::string PageManager::ChoiceListText() const {
  std::string out = std::string("choice data.") + kCrLf;
  // Empty rows are listed too, so the number shown is the row number InsertPageItem takes.
  for (size_t i = 0; i < MenuChoiceTable.size(); ++i) {
    const MenuChoiceRow& c = MenuChoiceTable[i];
    out += std::to_string(i) + "] " + c.keyword + " " + c.target + " " + c.kind + " " + c.word4 +
           " " + c.word5 + kCrLf;
  }
  return out;
}

std::string PageManager::TextRowsListText() const {
  std::string out;
  for (size_t i = 0; i < TextLineTable.size(); ++i)
    out += std::to_string(i) + " > " + TextLineTable[i] + kCrLf;
  return out;
}

}  // namespace vor
