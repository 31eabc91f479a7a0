#include "platform/Workbook.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace plat {

namespace {

// Record types.
enum : uint16_t {
  kEof = 0x000A,
  kCodePage = 0x0042,
  kWindow1 = 0x003D,
  kFont = 0x0031,
  kXf = 0x00E0,
  kStyle = 0x0293,
  kBoundSheet = 0x0085,
  kSst = 0x00FC,
  kContinue = 0x003C,
  kExtSst = 0x00FF,
  kBof = 0x0809,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kLabelSst = 0x00FD,
  kWindow2 = 0x023E,
};

// The largest record body; longer data goes on in CONTINUE records.
constexpr size_t kMaxRecordData = 8224;
// The cell format every cell uses: the first one after the 15 style formats.
constexpr uint16_t kCellXf = 15;

void Put8(std::string& o, unsigned v) { o.push_back(static_cast<char>(v & 0xFF)); }
void Put16(std::string& o, unsigned v) {
  Put8(o, v);
  Put8(o, v >> 8);
}
void Put32(std::string& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}
void PutDouble(std::string& o, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Put32(o, static_cast<uint32_t>(bits));
  Put32(o, static_cast<uint32_t>(bits >> 32));
}
void Patch32(std::string& o, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) o[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Record(std::string& out, uint16_t type, const std::string& body) {
  Put16(out, type);
  Put16(out, static_cast<unsigned>(body.size()));
  out += body;
}

// Latin-1 texts are stored one byte a character ("compressed").
bool IsCompressible(std::u16string_view s) {
  for (char16_t c : s)
    if (c > 0xFF) return false;
  return true;
}

void PutChars(std::string& o, std::u16string_view s, bool compressed) {
  for (char16_t c : s) {
    if (compressed) Put8(o, c);
    else Put16(o, c);
  }
}

// The text of a sheet name record: 8-bit count, option byte, characters.
void PutShortString(std::string& o, std::u16string_view s) {
  const bool compressed = IsCompressible(s);
  Put8(o, static_cast<unsigned>(s.size()));
  Put8(o, compressed ? 0 : 1);
  PutChars(o, s, compressed);
}

void Bof(std::string& out, uint16_t kind) {
  std::string b;
  Put16(b, 0x0600);  // BIFF8
  Put16(b, kind);    // 0x0005 globals, 0x0010 worksheet
  Put16(b, 0x0DBB);  // build
  Put16(b, 0x07CC);  // year
  Put32(b, 0x00000000);
  Put32(b, 0x00000006);  // lowest version that can read the file
  Record(out, kBof, b);
}

void Eof(std::string& out) { Record(out, kEof, std::string()); }

// The shared string table and its index. A record that fills up goes on in a
// CONTINUE record; a string's 3-byte header is never split from its first
// character, and a string whose characters go on in the next record repeats
// its option byte at the start of that record.
class CSstWriter {
 public:
  CSstWriter(std::string& out, size_t streamBase) : out_(out), base_(streamBase) {}

  void Begin(uint32_t total, uint32_t unique) {
    dsst_ = std::max<uint32_t>(8, unique / 128 + 1);
    StartRecord(kSst);
    Put32(out_, total);
    Put32(out_, unique);
  }

  void Add(std::u16string_view s) {
    const bool compressed = IsCompressible(s);
    const size_t charSize = compressed ? 1 : 2;
    // Header and at least one character (or the header alone for "").
    const size_t first = 3 + (s.empty() ? 0 : charSize);
    if (Room() < first) StartRecord(kContinue);
    if (count_ % dsst_ == 0) {
      // EXTSST: where every dsst-th string starts.
      buckets_.push_back({static_cast<uint32_t>(base_ + out_.size()), static_cast<uint16_t>(out_.size() - recordStart_)});
    }
    ++count_;
    Put16(out_, static_cast<unsigned>(s.size()));
    Put8(out_, compressed ? 0 : 1);
    size_t i = 0;
    while (i < s.size()) {
      size_t fit = Room() / charSize;
      if (fit == 0) {
        StartRecord(kContinue);
        Put8(out_, compressed ? 0 : 1);
        fit = Room() / charSize;
      }
      const size_t n = std::min(fit, s.size() - i);
      PutChars(out_, s.substr(i, n), compressed);
      i += n;
    }
  }

  void End() {
    FinishRecord();
    std::string b;
    Put16(b, dsst_);
    for (const auto& bucket : buckets_) {
      Put32(b, bucket.streamPos);
      Put16(b, bucket.recordOffset);
      Put16(b, 0);
    }
    // EXTSST itself stays within one record: at most 1,027 buckets fit, and
    // with dsst = unique / 128 + 1 there are at most 128.
    Record(out_, kExtSst, b);
  }

 private:
  struct SBucket {
    uint32_t streamPos;
    uint16_t recordOffset;
  };
  size_t Room() const { return kMaxRecordData - (out_.size() - recordStart_ - 4); }
  void StartRecord(uint16_t type) {
    FinishRecord();
    recordStart_ = out_.size();
    Put16(out_, type);
    Put16(out_, 0);
    open_ = true;
  }
  void FinishRecord() {
    if (!open_) return;
    const size_t len = out_.size() - recordStart_ - 4;
    out_[recordStart_ + 2] = static_cast<char>(len & 0xFF);
    out_[recordStart_ + 3] = static_cast<char>(len >> 8);
    open_ = false;
  }

  std::string& out_;
  size_t base_;
  size_t recordStart_ = 0;
  bool open_ = false;
  uint32_t dsst_ = 8;
  uint32_t count_ = 0;
  std::vector<SBucket> buckets_;
};

std::u16string FoldCase(std::u16string_view s) {
  std::u16string f(s);
  ToUpperInPlace(f);
  return f;
}

void EnsureGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

}  // namespace

void WorkbookCell::SetNumber(double v) {
  kind_ = kNumber;
  number_ = v;
  text_.clear();
}

void WorkbookCell::SetText(std::u16string_view text) {
  kind_ = kText;
  number_ = 0;
  if (text.size() > kMaxTextLength) {
    size_t n = kMaxTextLength;
    // Never leave half a surrogate pair at the end.
    if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text = text.substr(0, n);
  }
  text_.assign(text);
}

WorkbookCell* WorkbookSheet::GetCell(int row, int column) {
  if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return nullptr;
  return &cells_[static_cast<uint32_t>(row) << 8 | static_cast<uint32_t>(column)];
}

const WorkbookCell* WorkbookSheet::FindCell(int row, int column) const {
  if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return nullptr;
  auto it = cells_.find(static_cast<uint32_t>(row) << 8 | static_cast<uint32_t>(column));
  return it == cells_.end() ? nullptr : &it->second;
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

void Workbook::CreateSheets(int count) {
  sheets_.clear();
  for (int i = 0; i < count; ++i) {
    const std::string name = "Sheet" + std::to_string(i + 1);
    sheets_.push_back(std::make_unique<WorkbookSheet>(std::u16string(name.begin(), name.end())));
  }
}

bool Workbook::IsValidSheetName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxSheetNameLength) return false;
  if (name.front() == u'\'' || name.back() == u'\'') return false;
  for (char16_t c : name)
    if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\' || c < 0x20)
      return false;
  return true;
}

bool Workbook::HasSheetNamed(std::u16string_view name, int except) const {
  const std::u16string folded = FoldCase(name);
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (static_cast<int>(i) != except && FoldCase(sheets_[i]->GetName()) == folded) return true;
  return false;
}

bool Workbook::RenameSheet(int index, std::u16string_view name) {
  if (index < 0 || index >= GetSheetCount() || !IsValidSheetName(name) || HasSheetNamed(name, index)) return false;
  sheets_[index]->name_.assign(name);
  return true;
}

WorkbookSheet* Workbook::AddSheet(std::u16string_view name, int position) {
  if (!IsValidSheetName(name) || HasSheetNamed(name)) return nullptr;
  auto sheet = std::make_unique<WorkbookSheet>(std::u16string(name));
  WorkbookSheet* p = sheet.get();
  if (position < 0 || position >= GetSheetCount()) sheets_.push_back(std::move(sheet));
  else sheets_.insert(sheets_.begin() + position, std::move(sheet));
  return p;
}

WorkbookSheet* Workbook::GetSheet(int index) {
  return index >= 0 && index < GetSheetCount() ? sheets_[index].get() : nullptr;
}
const WorkbookSheet* Workbook::GetSheet(int index) const {
  return index >= 0 && index < GetSheetCount() ? sheets_[index].get() : nullptr;
}

std::string Workbook::BuildWorkbookStream() const {
  std::vector<const WorkbookSheet*> sheets;
  WorkbookSheet fallback(u"Sheet1");
  for (const auto& s : sheets_) sheets.push_back(s.get());
  if (sheets.empty()) sheets.push_back(&fallback);

  // The shared strings, each once, in the order of first use.
  std::unordered_map<std::u16string, uint32_t> index;
  std::vector<const std::u16string*> strings;
  uint32_t textCells = 0;
  for (const auto* s : sheets)
    for (const auto& [key, cell] : s->cells_)
      if (cell.GetKind() == WorkbookCell::kText) {
        ++textCells;
        auto [it, added] = index.emplace(cell.GetText(), static_cast<uint32_t>(strings.size()));
        if (added) strings.push_back(&it->first);
      }

  std::string out;
  Bof(out, 0x0005);
  {
    std::string b;
    Put16(b, 1200);  // texts are UTF-16
    Record(out, kCodePage, b);
  }
  {
    std::string b;
    Put16(b, 0x0168);  // position and size of the window, twips
    Put16(b, 0x001E);
    Put16(b, 0x3A98);
    Put16(b, 0x2328);
    Put16(b, 0x0038);  // horizontal and vertical scroll bars, sheet tabs
    Put16(b, 0);       // active sheet
    Put16(b, 0);       // first visible tab
    Put16(b, 1);       // selected tabs
    Put16(b, 0x0258);  // tab bar ratio
    Record(out, kWindow1, b);
  }
  // Fonts 0 to 3 must exist (index 4 is never used); all the same here.
  for (int i = 0; i < 4; ++i) {
    std::string b;
    Put16(b, 200);     // 10 pt
    Put16(b, 0);       // attributes
    Put16(b, 0x7FFF);  // automatic colour
    Put16(b, 400);     // normal weight
    Put16(b, 0);       // no super- or subscript
    Put8(b, 0);        // no underline
    Put8(b, 0);        // family
    Put8(b, 0);        // character set
    Put8(b, 0);
    PutShortString(b, u"Arial");
    Record(out, kFont, b);
  }
  // 15 style formats and one cell format: the fewest the readers accept.
  for (int i = 0; i <= 15; ++i) {
    std::string b;
    Put16(b, 0);                          // font 0
    Put16(b, 0);                          // number format 0 (General)
    Put16(b, i < 15 ? 0xFFF5 : 0x0001);   // style format / cell format with parent 0, locked
    Put8(b, 0x20);                        // bottom aligned
    Put8(b, 0);
    Put8(b, 0);
    Put8(b, i < 15 ? 0xF4 : 0x00);        // style formats own no attribute groups
    Put32(b, 0);                          // no borders
    Put32(b, 0);
    Put16(b, 0x20C0);                     // automatic pattern colours
    Record(out, kXf, b);
  }
  {
    std::string b;
    Put16(b, 0x8000);  // built-in style on format 0
    Put8(b, 0);        // Normal
    Put8(b, 0xFF);
    Record(out, kStyle, b);
  }
  std::vector<size_t> offsetAt;
  for (const auto* s : sheets) {
    std::string b;
    Put32(b, 0);  // stream offset of the sheet's BOF, patched below
    Put8(b, 0);   // visible
    Put8(b, 0);   // worksheet
    PutShortString(b, s->GetName());
    offsetAt.push_back(out.size() + 4);
    Record(out, kBoundSheet, b);
  }
  {
    CSstWriter sst(out, 0);
    sst.Begin(textCells, static_cast<uint32_t>(strings.size()));
    for (const auto* s : strings) sst.Add(*s);
    sst.End();
  }
  Eof(out);

  for (size_t si = 0; si < sheets.size(); ++si) {
    const WorkbookSheet& s = *sheets[si];
    Patch32(out, offsetAt[si], static_cast<uint32_t>(out.size()));
    Bof(out, 0x0010);
    {
      uint32_t firstRow = 0, lastRow = 0;
      unsigned firstCol = 0, lastCol = 0;
      bool any = false;
      for (const auto& [key, cell] : s.cells_) {
        if (cell.GetKind() == WorkbookCell::kBlank) continue;
        const uint32_t r = key >> 8;
        const unsigned c = key & 0xFF;
        if (!any) {
          firstRow = lastRow = r;
          firstCol = lastCol = c;
          any = true;
        }
        firstRow = std::min(firstRow, r);
        lastRow = std::max(lastRow, r);
        firstCol = std::min(firstCol, c);
        lastCol = std::max(lastCol, c);
      }
      std::string b;
      Put32(b, firstRow);
      Put32(b, any ? lastRow + 1 : 0);  // one past the last
      Put16(b, firstCol);
      Put16(b, any ? lastCol + 1 : 0);
      Put16(b, 0);
      Record(out, kDimensions, b);
    }
    for (const auto& [key, cell] : s.cells_) {
      if (cell.GetKind() == WorkbookCell::kBlank) continue;
      std::string b;
      Put16(b, key >> 8);
      Put16(b, key & 0xFF);
      Put16(b, kCellXf);
      if (cell.GetKind() == WorkbookCell::kNumber) {
        PutDouble(b, cell.GetNumber());
        Record(out, kNumber, b);
      } else {
        Put32(b, index.at(cell.GetText()));
        Record(out, kLabelSst, b);
      }
    }
    {
      std::string b;
      // Grid lines, headers, zeros, outline symbols, automatic grid colour;
      // the first sheet selected and shown.
      Put16(b, si == 0 ? 0x06B6 : 0x00B6);
      Put16(b, 0);   // top row
      Put16(b, 0);   // left column
      Put16(b, 64);  // grid colour: automatic
      Put16(b, 0);
      Put16(b, 0);   // zoom of page-break preview: default
      Put16(b, 0);   // zoom of normal view: default
      Put32(b, 0);
      Record(out, kWindow2, b);
    }
    Eof(out);
  }
  return out;
}

bool Workbook::BuildFile(std::string& bytes, std::string* error) const {
  bytes.clear();
  const std::string stream = BuildWorkbookStream();
  EnsureGsf();
  GsfOutput* sink = gsf_output_memory_new();
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  bool ok = ole != nullptr;
  if (ok) {
    GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    ok = child != nullptr &&
         gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
    if (child) {
      ok = gsf_output_close(child) && ok;
      g_object_unref(child);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
  }
  if (ok) {
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    const gsf_off_t size = gsf_output_size(sink);
    if (data && size > 0) bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    else ok = false;
  }
  // Closing the compound file closed its sink already.
  if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
  g_object_unref(sink);
  if (!ok && error) *error = "the compound file could not be built";
  return ok;
}

int Workbook::Save(const std::string& nativePath, std::string* error) const {
  std::string bytes;
  if (!BuildFile(bytes, error)) return EIO;
  if (nativePath.empty()) {
    if (error) *error = Utf16ToUtf8(ErrorText(ENOENT));
    return ENOENT;
  }
  const int err = WriteFileAtomic(nativePath, bytes);
  if (err && error) *error = Utf16ToUtf8(ErrorText(err));
  return err;
}

}  // namespace plat
