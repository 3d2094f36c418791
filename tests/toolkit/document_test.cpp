// SPDX-License-Identifier: GPL-3.0-or-later
// Paged documents: wrapping measured by the real fonts, text running over
// pages, pictures fitted in boxes, and PDF files that never clobber.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/document.h"
#include "toolkit/text_flow.h"

namespace {

// Tests paged output at three levels: real PDF documents, the flow of text over pages, and the
// files left on disk. WithDocument has WritePdf create a document and hand it to the test's body,
// so wrapping is measured with real fonts. TextFlow runs on RecordingDocument instead, whose fixed
// sizes let page breaks be worked out by hand. The WritePdf tests look at the folder afterwards,
// each in a directory of its own that is removed at the end.
std::string TempDir(const std::string& name) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const auto dir = std::filesystem::temp_directory_path() / ("orvenne-doc-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Runs body on a real document (written to a scratch PDF).
void WithDocument(const std::function<void(tk::Document&)>& body) {
  const std::string dir = TempDir("scratch");
  std::string reason;
  // The body runs inside WritePdf, while the document is open, so the document reference must not
  // be kept after the call. Checks that fail in the body count against the test that called this
  // helper.
  ASSERT_TRUE(tk::WritePdf(dir + "/scratch.pdf", {"scratch", "test"}, body, tk::CreateMode::Replace, &reason))
      << reason;
  std::filesystem::remove_all(dir);
}

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Comparing single bytes is fine for UTF-8, where bytes of a multi-byte character never equal
    // a space or a line break.
    if (c != ' ' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

TEST(Document, IsAnA4PortraitPage) {
  WithDocument([](tk::Document& doc) {
    // Sizes are in millimetres, with some room for rounding to the device's own units.
    EXPECT_NEAR(doc.PageWidth(), 210.0, 0.1);
    EXPECT_NEAR(doc.PageHeight(), 297.0, 0.1);
    EXPECT_EQ(doc.PageCount(), 1);
    doc.NewPage();
    EXPECT_EQ(doc.PageCount(), 2);
  });
}

// Wrapped lines fit the width and, put back together, give every character
// of the text but the line breaks and the spaces at the breaks.
TEST(Document, WrapTextLosesNothingAndFitsTheWidth) {
  struct Case {
    const char* name;
    std::string text;
    double width;
    // A lower bound, not an exact count, because the number of lines depends on the fonts
    // installed.
    std::size_t minLines;
  };
  const std::vector<Case> cases = {
      {"words", "Noyau brillant, bras à peine visibles ; M32 et M110 bien vues au 254 mm.", 40, 3},
      {"one long word", std::string(400, 'x'), 50, 4},
      {"CR LF paragraphs and an empty line", "Première ligne\r\n\r\nTroisième ligne", 150, 3},
      {"accents, emoji and Cyrillic", "Étoile 🌙 Луна étoile Étoile 🌙 Луна étoile Étoile 🌙 Луна", 30, 2},
      {"trailing line feed", "fin\n", 100, 2},
  };
  WithDocument([&cases](tk::Document& doc) {
    const tk::TextStyle style;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::vector<std::string> lines = doc.WrapText(c.text, style, c.width);
      EXPECT_GE(lines.size(), c.minLines);
      std::string joined;
      for (const std::string& line : lines) {
        // The small allowance covers rounding in the measured width.
        EXPECT_LE(doc.TextWidth(line, style), c.width + 0.01) << "line \"" << line << "\"";
        joined += line;
      }
      // Both sides lose their spaces and line breaks, since wrapping drops those at the breaks;
      // any other lost, doubled or reordered character makes the two differ.
      EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(c.text));
    }
  });
}

// A stand-in document that records where lines go: every character is 2 mm
// wide and lines are 5 mm apart.
class RecordingDocument : public tk::Document {
 public:
  // y is the top of the line: the flow test adds the 5 mm line height to find its bottom.
  struct Placed {
    int page;
    double y;
    std::string text;
  };
  double PageWidth() const override { return 210; }
  double PageHeight() const override { return 297; }
  void NewPage() override { ++pages; }
  int PageCount() const override { return pages; }
  // size() counts bytes, so the 2 mm a character holds for ASCII text only, which is what the flow
  // test uses.
  double TextWidth(const std::string& text, const tk::TextStyle&) override { return 2.0 * text.size(); }
  double LineHeight(const tk::TextStyle&) override { return 5.0; }
  std::vector<std::string> WrapText(const std::string& text, const tk::TextStyle&, double width) override {
    std::vector<std::string> lines;
    // A width of 20 mm gives 10 characters a line. The width must be at least 2 mm: below that
    // perLine is 0 and the loop would never advance.
    const auto perLine = static_cast<std::size_t>(width / 2.0);
    for (std::size_t at = 0; at < text.size(); at += perLine) lines.push_back(text.substr(at, perLine));
    return lines;
  }
  void Text(double, double y, const std::string& text, const tk::TextStyle&, tk::TextAlign, double) override {
    // Stores the page current at the time of the call, so a line counts for a new page only if
    // NewPage came first.
    placed.push_back({pages, y, text});
  }
  void Line(double, double, double, double, double, tk::Color) override {}
  void Rect(double, double, double, double, double, tk::Color) override {}
  void FillRect(double, double, double, double, tk::Color) override {}
  void Circle(double, double, double, double, tk::Color) override {}
  tk::DocPicture AddPicture(const std::vector<unsigned char>&, int, int) override { return 0; }
  int PictureWidth(tk::DocPicture) const override { return 0; }
  int PictureHeight(tk::DocPicture) const override { return 0; }
  void DrawPicture(tk::DocPicture, double, double, double, double) override {}

  // Starts at 1 because a document has its first page from the outset.
  int pages = 1;
  std::vector<Placed> placed;
};

TEST(TextFlow, ContinuesOnNewPagesBelowEachPagesHeaderAndNeverPastTheBottom) {
  RecordingDocument doc;
  int headers = 0;
  // Called for each page the flow starts, not for the first one. What it returns is the height at
  // which text goes on, here 30 mm instead of 20.
  tk::TextFlow flow(doc, 20, 100, [&headers](tk::Document&) {
    ++headers;
    return 30.0;  // below the header
  });
  // 100 lines of 10 characters: 16 fit on the first page (20..100), 14 on each next one (30..100).
  std::string text;
  // Zero padding makes each piece exactly 10 characters, such as "ligne0007!" and "ligne0042!", so
  // each fills one 20 mm line.
  for (int i = 0; i < 100; ++i) text += "ligne" + std::string(i < 10 ? "000" : "00") + std::to_string(i) + "!";
  flow.Paragraph(15, 20, text, tk::TextStyle());

  ASSERT_EQ(doc.placed.size(), 100u);
  // 16 lines on the first page leave 84, which fill 6 more pages of 14: 7 pages and 6 headers.
  EXPECT_EQ(doc.pages, 7);
  EXPECT_EQ(headers, 6);
  EXPECT_EQ(flow.PagesStarted(), 6);
  for (std::size_t i = 0; i < doc.placed.size(); ++i) {
    const auto& p = doc.placed[i];
    EXPECT_LE(p.y + 5.0, 100.0 + 1e-9) << "line " << i << " on page " << p.page << " at y " << p.y;
    EXPECT_GE(p.y, p.page == 1 ? 20.0 : 30.0) << "line " << i << " on page " << p.page << " at y " << p.y;
  }
  // Index 15 is the sixteenth line, the last that fits on page 1, with its bottom exactly at 100.
  EXPECT_EQ(doc.placed[15].page, 1);
  EXPECT_EQ(doc.placed[16].page, 2);
  EXPECT_DOUBLE_EQ(doc.placed[16].y, 30.0);
}

// Something taller than a page goes on a fresh page once instead of opening
// pages for ever.
TEST(TextFlow, AnItemTallerThanAPageTakesOneFreshPage) {
  RecordingDocument doc;
  // Without a header callback, new pages start at the same top as the first, 20 mm.
  tk::TextFlow flow(doc, 20, 100, nullptr);
  flow.Reserve(10);
  // 500 mm cannot fit in the 80 mm between top and bottom. Page 1 is already in use, so the item
  // moves to page 2 and stays there although it runs past the bottom.
  EXPECT_DOUBLE_EQ(flow.Reserve(500), 20.0);
  EXPECT_EQ(doc.pages, 2);
  // The tall item has used up page 2, so even 10 mm needs page 3.
  EXPECT_DOUBLE_EQ(flow.Reserve(10), 20.0);
  EXPECT_EQ(doc.pages, 3);
}

TEST(FitPicture, KeepsProportionsAndCentresInTheBox) {
  struct Case {
    int w, h;
    tk::PictureBox want;
  };
  for (const Case& c : {Case{400, 200, {0, 25, 100, 50}}, Case{200, 400, {25, 0, 50, 100}},
                        Case{100, 100, {0, 0, 100, 100}}, Case{0, 100, {0, 0, 100, 100}},
                        Case{3000, 1, {0, 49.9833, 100, 0.0333}}}) {
    // The smaller of the two scales wins and the spare room is halved: 400 x 200 is scaled by 0.25
    // to 100 x 50, leaving 25 above and below. A picture with a zero side has no proportions to
    // keep and gets the whole box.
    const tk::PictureBox got = tk::FitPicture(c.w, c.h, 0, 0, 100, 100);
    EXPECT_NEAR(got.x, c.want.x, 1e-3) << c.w << " x " << c.h;
    EXPECT_NEAR(got.y, c.want.y, 1e-3) << c.w << " x " << c.h;
    EXPECT_NEAR(got.w, c.want.w, 1e-3) << c.w << " x " << c.h;
    EXPECT_NEAR(got.h, c.want.h, 1e-3) << c.w << " x " << c.h;
  }
}

std::string Contents(const std::string& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WritePdf, NewOnlyLeavesAnExistingFileAloneAndReplaceSwapsItWhole) {
  const std::string dir = TempDir("modes");
  const std::string pdf = dir + "/form.pdf";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // WritePdf looks.
  std::ofstream(pdf) << "mine";
  std::string reason;
  // A null body is allowed; the Replace call below still writes a PDF with it.
  EXPECT_FALSE(tk::WritePdf(pdf, {}, nullptr, tk::CreateMode::NewOnly, &reason));
  EXPECT_EQ(reason, "le fichier existe déjà");
  EXPECT_EQ(Contents(pdf), "mine");

  EXPECT_TRUE(tk::WritePdf(pdf, {}, nullptr, tk::CreateMode::Replace, &reason)) << reason;
  // rfind with position 0 matches only at the very start, so this asks whether the file begins
  // with the PDF signature.
  EXPECT_EQ(Contents(pdf).rfind("%PDF-", 0), 0u);
  // Nothing else was left in the folder (no temporary file).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  std::filesystem::remove_all(dir);
}

// A new-only file is put in place whole: a program killed while drawing
// leaves nothing under the name, and a link there, even one to nowhere, is
// never written through.
TEST(WritePdf, NewOnlyLeavesNoHalfFileAndNeverWritesThroughALink) {
  const std::string dir = TempDir("new-only");
  const std::string pdf = dir + "/fiche-vierge.pdf";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // _exit ends the child in the middle of drawing with no destructors or exit handlers run, much
    // as a kill would. Status 3 is reached only from inside the drawing.
    tk::WritePdf(pdf, {}, [](tk::Document&) { _exit(3); }, tk::CreateMode::NewOnly, nullptr);
    // Reached only if WritePdf returned. It also keeps the child from running the rest of the
    // tests.
    _exit(0);
  }
  int status = 0;
  // Waits for the child to end before the folder is examined.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the drawing did not stop the writer";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0) << "a killed writer left a file";

  const std::string elsewhere = dir + "/ailleurs.pdf";
  // The target does not exist, so a check that follows links would take the name for free; NewOnly
  // has to see the link itself.
  std::filesystem::create_symlink(elsewhere, pdf);
  std::string reason;
  EXPECT_FALSE(tk::WritePdf(pdf, {}, nullptr, tk::CreateMode::NewOnly, &reason));
  EXPECT_EQ(reason, "le fichier existe déjà");
  EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "the link was written through";
  EXPECT_TRUE(std::filesystem::is_symlink(pdf));

  const std::string fresh = dir + "/nouvelle.pdf";
  EXPECT_TRUE(tk::WritePdf(fresh, {}, nullptr, tk::CreateMode::NewOnly, &reason)) << reason;
  EXPECT_EQ(Contents(fresh).rfind("%PDF-", 0), 0u);
  // Two entries are expected, the link and the new PDF.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "a temporary was left";
  std::filesystem::remove_all(dir);
}

TEST(WritePdf, AMissingFolderGivesAReasonAndNoFile) {
  for (const tk::CreateMode mode : {tk::CreateMode::NewOnly, tk::CreateMode::Replace}) {
    std::string reason;
    EXPECT_FALSE(tk::WritePdf("/nonexistent-orvenne-folder/out.pdf", {}, nullptr, mode, &reason));
    // Only the start of the message is fixed; what follows it is printed if the check fails.
    EXPECT_EQ(reason.rfind("création impossible : ", 0), 0u) << reason;
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-orvenne-folder/out.pdf"));
  }
}

}  // namespace
