// Golden scripts of the module "vqx": every message and limit, and the data
// accessors against hand-built parameters of each family, each through the
// real interpreter.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/VqxModule.h"

#include <gtest/gtest.h>

#include "reports/python/PyTestSupport.h"

namespace {

// A task whose params come from a Python literal (a dict display).
class CLiteralScript : public CUDRScriptBase {
 public:
  CLiteralScript(CUDRSubReport::Ptr out, const CStr& text, std::string dataType, std::string params)
      : CUDRScriptBase(std::move(out), CStr(), text), dataType_(std::move(dataType)), params_(std::move(params)) {}
  CStr GetDataType() const override { return CStr::FromUtf8(dataType_); }
  bool FillParams(CPyDict params) override {
    if (params_.empty()) return true;
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* d = PyRun_String(params_.c_str(), Py_eval_input, globals, globals);
    Py_DECREF(globals);
    if (!d) return false;
    PyDict_Update(params.Handle(), d);
    Py_DECREF(d);
    return true;
  }

 private:
  std::string dataType_, params_;
};

struct SResult {
  CStr error;
  CStr value;  // the script's vqx.summary('r').add('s', ['v'], [value])
  CUDRSubReport::Ptr out;
};

SResult RunVqx(const std::string& body, const std::string& dataType = "Physisorption", const std::string& params = "") {
  EXPECT_TRUE(IsPythonUsable());
  SResult r;
  r.out = std::make_shared<CUDRSubReport>();
  auto task = std::make_shared<CLiteralScript>(r.out, CStr::FromUtf8("import vqx\n" + body), dataType, params);
  GetPyManager().RunTask(task);
  r.error = task->GetErrorText();
  if (auto s = r.out->GetSummary(0))
    if (!s->sections.empty() && !s->sections[0].pairs.empty()) r.value = s->sections[0].pairs[0].second;
  if (r.out->GetSize() == 1 && r.out->GetEntry(0).output) r.error += r.out->GetEntry(0).output->message;
  return r;
}

std::string Put(const std::string& expr) { return "vqx.summary('r').add('s', ['v'], [str(" + expr + ")])\n"; }

TEST(VqxModule, SourceIsAsciiWithCrlfLineEnds) {
  const std::string s = BuildUDRModuleSource();
  ASSERT_FALSE(s.empty());
  for (size_t i = 0; i < s.size(); ++i) {
    ASSERT_LT(static_cast<unsigned char>(s[i]), 128u) << i;
    if (s[i] == '\n') { ASSERT_EQ(s[i - 1], '\r') << i; }
  }
  EXPECT_NE(s.find("Quorvane vqx module for advanced reports."), std::string::npos);
}

struct SMessageCase {
  const char* name;
  std::string script;
  const char* message;
};
void PrintTo(const SMessageCase& c, std::ostream* os) { *os << c.name; }


class VqxMessage : public ::testing::TestWithParam<SMessageCase> {};

TEST_P(VqxMessage, IsRaisedWithItsTextAndTheScriptLine) {
  const SMessageCase& c = GetParam();
  SResult r = RunVqx(c.script);
  EXPECT_NE(r.error.Find(CStr::FromUtf8(c.message)), -1) << r.error;
  EXPECT_NE(r.error.Find(CStr(u"VqxException")), -1) << r.error;
}

const std::string kGraph = "vqx.graph('g')\n";
const std::string kTable = "vqx.table('t').addtable('s')\n";
std::string Repeat(int n, const std::string& line) { return "for i in range(" + std::to_string(n) + "):\n    " + line; }

INSTANTIATE_TEST_SUITE_P(
    Table, VqxMessage,
    ::testing::Values(
        SMessageCase{"GraphDataType", "class B:\n    def __str__(self): raise ValueError()\nvqx.graph(B())\n",
                     "Graphical report title and labels must be convertible to strings; x- and y-data must be "
                     "convertible to lists of floats; flags must be convertible to bools."},
        SMessageCase{"GraphMax", Repeat(11, "vqx.graph()\n"), "Maximum number of graphical reports is 10."},
        SMessageCase{"GraphAccess", "vqx.graph.add('a', [1], [1])\n",
                     "Could not access a graphical report when graph.add() or graph.addyy() was called; create a "
                     "graphical report before adding graph data."},
        SMessageCase{"GraphConvert", kGraph + "vqx.graph.add('a', [[1], [1, 2]], [1])\n",
                     "Graph (x, y) arguments must be convertible to lists of floats."},
        SMessageCase{"GraphEmpty", kGraph + "vqx.graph.add('a', [], [])\n",
                     "Graph (x, y) data must contain 1 or more values."},
        SMessageCase{"GraphLength", kGraph + "vqx.graph.add('a', [1, 2, 3], [1, 2, 3, 4])\n",
                     "Graph (x, y) data must be of the same length."},
        SMessageCase{"GraphCurves", kGraph + Repeat(10, "vqx.graph.add('a', [1], [1])\n"),
                     "Graphical reports are limited to 9 data sets."},
        SMessageCase{"GraphColor", kGraph + "vqx.graph.add('a', [1], [1], color='red')\n",
                     "Graph color must be specified as an HTML hex code string (e.g., '#4169e1') or a three-element "
                     "list or tuple (e.g., [65,105,225])."},
        SMessageCase{"GraphLineStyle", kGraph + "vqx.graph.add('a', [1], [1], linestyle='-.X')\n",
                     "Graph line style must be one of the specified style strings (e.g., '-', '--', '.', '-.', "
                     "'-..')."},
        SMessageCase{"GraphMarker", kGraph + "vqx.graph.add('a', [1], [1], marker='z')\n",
                     "Graph marker style must be one of the specified style strings (e.g., '+', 'o', 'x', '^', 'v', "
                     "'s', 'd', '8', '~')."},
        SMessageCase{"GraphType", kGraph + "vqx.graph.add('a', [1], [1], graphtype='bars')\n",
                     "Graph type must be one of the specified type strings (e.g., 'curve', 'points', 'both', "
                     "'hist')."},
        SMessageCase{"GraphInterpolation", kGraph + "vqx.graph.add('a', [1], [1], interpolation='cubic')\n",
                     "Curve interpolation must be 'linear' or 'akima'."},
        SMessageCase{"TableMax", Repeat(11, "vqx.table()\n"), "Maximum number of tabular reports is 10."},
        SMessageCase{"TableAccess", "vqx.table.addtable('s')\n",
                     "Could not access a tabular report when table.addtable() was called; create a tabular report "
                     "with table() before adding tables."},
        // A tabular report without addtable(): the call that is missing is named.
        SMessageCase{"ColumnAccess", "vqx.table('t')\nvqx.table.addcolumn('h', [1])\n",
                     "Could not access a table when table.addcolumn() was called; start a table with "
                     "table.addtable() before adding table columns."},
        SMessageCase{"ColumnWithoutReport", "vqx.table.addcolumn('h', [1])\n",
                     "Could not access a table when table.addcolumn() was called; create a tabular report with "
                     "table() and start a table with table.addtable() before adding table columns."},
        SMessageCase{"TableColumns", kTable + Repeat(9, "vqx.table.addcolumn('h', [1])\n"),
                     "Tables are limited to 8 columns."},
        SMessageCase{"ColumnConvert", kTable + "vqx.table.addcolumn('h', [[1], [1, 2]])\n",
                     "Table column arguments must be convertible to a list of strings."},
        SMessageCase{"ColumnLength", kTable + "vqx.table.addcolumn('h', [1, 2])\nvqx.table.addcolumn('i', [1])\n",
                     "Table columns must contain 1 or more values and must be of the same length."},
        SMessageCase{"ColumnValues", kTable + "vqx.table.addcolumn('h', list(range(8001)))\n",
                     "Table columns are limited to 8000 values."},
        SMessageCase{"SummaryMax", Repeat(11, "vqx.summary()\n"), "Maximum number of summary reports is 10."},
        SMessageCase{"SummaryAccess", "vqx.summary.add('s', ['a'], ['b'])\n",
                     "Could not access a summary report when summary.add() was called; create a summary report "
                     "before adding summary sections."},
        SMessageCase{"SummaryConvert", "vqx.summary('s')\nvqx.summary.add('s', [[1], [1, 2]], ['b'])\n",
                     "Summary label and value arguments must be convertible to lists of strings."},
        SMessageCase{"SummaryLength", "vqx.summary('s')\nvqx.summary.add('s', ['a', 'b'], ['b'])\n",
                     "Summary labels and values must contain 1 or more values and must be of the same length."},
        SMessageCase{"SummaryValues", "vqx.summary('s')\nvqx.summary.add('s', list(range(8001)), list(range(8001)))\n",
                     "Summaries are limited to 8000 values."},
        SMessageCase{"Logger", "vqx._Logger(True, 'loud', '/dev/null')\n",
                     "Could not initialize logger because of bad argument for the log level."},
        SMessageCase{"InvalidInstrument", "vqx.chem_isotherm()\n",
                     "A python call has been made which is not supported by a 'Physisorption' sample."},
        SMessageCase{"ControlNoData", "vqx.control()\nvqx.control.add()\n", "Error:  No control data was passed to add."},
        SMessageCase{"ControlNoSet", "vqx.control.add({'id': 'a'})\n",
                     "Could not access a set of controls when controls.add() was called.  Create a named set of "
                     "controls before adding a control."},
        SMessageCase{"ControlNoId", "vqx.control()\nvqx.control.add({'x': 1})\n",
                     "Error creating control:  A unique id is required."},
        SMessageCase{"ControlSample", "vqx.control()\nvqx.control.add_sample('s', 'chemi')\n",
                     "Can not identify sample of type: chemi."},
        SMessageCase{"ControlXbars", "vqx.control()\nvqx.control.add_xbars('x', 'range', ['a', 'b'])\n",
                     "Error creating control:  In improper value was supplied"},
        SMessageCase{"ControlIdType", "vqx.control.getvalue(5)\n",
                     "Error getting control value:  The control id must be a string."},
        SMessageCase{"ControlNoResult", "vqx.control.getvalue('none')\n",
                     "Error getting control value:  requested control ID did not return a result."}),
    [](const ::testing::TestParamInfo<SMessageCase>& i) { return std::string(i.param.name); });

TEST(VqxModule, RaisedOutputCallLeavesTheListsAsTheyWere) {
  SResult r = RunVqx("vqx.graph('g').add('a', [1, 2], [3, 4])\ntry:\n    vqx.graph.add('b', [1, 2, 3], [1])\n"
                  "except vqx.VqxException:\n    pass\n");
  EXPECT_TRUE(r.error.IsEmpty()) << r.error;
  ASSERT_TRUE(r.out->GetGraph(0));
  EXPECT_EQ(r.out->GetGraph(0)->curves.size(), 1u);
}

TEST(VqxModule, CurveStylesAndTheirCodes) {
  SResult r = RunVqx(
      "vqx.graph('g')\n"
      "vqx.graph.add('a', [1], [1], color=[300, -20, 65], marker='O', linestyle='-..', graphtype='Hist')\n"
      "vqx.graph.add('', [1], [1], color='#4169E1', marker=None, interpolation='LINEAR')\n"
      "vqx.graph.addyy('c', [1], [1])\n");
  ASSERT_TRUE(r.error.IsEmpty()) << r.error;
  auto g = r.out->GetGraph(0);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->curves.size(), 3u);
  EXPECT_EQ(g->curves[0].color, 44 + 256 * 20 + 65536 * 65);
  EXPECT_EQ(g->curves[0].symbol, UDRSymbolOfMarker(1));
  EXPECT_EQ(g->curves[0].penStyle, 4);
  EXPECT_EQ(g->curves[0].drawMode, 0);
  EXPECT_TRUE(g->curves[0].smooth);
  EXPECT_EQ(g->curves[1].name, CStr(u"Data Set 2"));
  EXPECT_EQ(g->curves[1].color, 65 + 256 * 105 + 65536 * 225);
  EXPECT_EQ(g->curves[1].symbol, 11);
  EXPECT_FALSE(g->curves[1].smooth);
  EXPECT_FALSE(g->curves[2].onYAxis);
}

TEST(VqxModule, TableColumnsAndDefaultNames) {
  SResult r = RunVqx("vqx.table('')\nvqx.table.addtable('')\nvqx.table.addcolumn('', [1.5, 2], align='x')\n"
                  "vqx.table.addcolumn('n', ['a', 'b'], align='C')\n");
  ASSERT_TRUE(r.error.IsEmpty()) << r.error;
  auto t = r.out->GetEntry(0).table;
  ASSERT_TRUE(t);
  EXPECT_EQ(t->title, CStr(u"User Table"));
  EXPECT_EQ(t->sections[0].name, CStr(u"Table 1"));
  const auto& cols = t->sections[0].columns;
  EXPECT_EQ(cols[0][0], CStr(u"Column 1"));
  EXPECT_EQ(cols[0][1], CStr(u"r"));
  EXPECT_EQ(cols[0][2], CStr(u"1.5"));
  EXPECT_EQ(cols[1][1], CStr(u"c"));
}

// The accessors against hand-built params of each family.
struct SAccessCase {
  const char* name;
  const char* dataType;
  const char* params;
  std::string script;
  const char* expected;  // the value, or a message when it starts with "!"
};
void PrintTo(const SAccessCase& c, std::ostream* os) { *os << c.name; }


class VqxAccessor : public ::testing::TestWithParam<SAccessCase> {};

TEST_P(VqxAccessor, ReadsTheFamilysData) {
  const SAccessCase& c = GetParam();
  SResult r = RunVqx(c.script, c.dataType, c.params);
  if (c.expected[0] == '!') {
    EXPECT_NE(r.error.Find(CStr::FromUtf8(c.expected + 1)), -1) << r.error;
  } else {
    EXPECT_TRUE(r.error.IsEmpty()) << r.error;
    EXPECT_EQ(r.value, CStr::FromUtf8(c.expected));
  }
}

const char* kGas =
    "{'Isotherm': [[0.1, 0.2], [76.0, 152.0], [10.0, 12.0], [11.0, 13.0], [1.0, 1.0], 2, 15.0, 45.0, 0.5, 'S'],"
    " 'Overlay': {2: [[0.3], [228.0], [20.0], [21.0], [1.0], 1, 1.0, 2.0, 0.1, 'O2']},"
    " 'SampleInfo': [{'mass': 0.5, 'molecular csa': 0.162, 'hard sphere diameter': 3.54,"
    "   'density conversion factor': 0.0015, 'molecular weight': 28.0, 'analysis gas': 'N2'}],"
    " 'Import': {1: {'kernel': [[10.0, 20.0], [0.1, 0.2]]}},"
    " 'AdsorptiveData': ['{\"mnemonic\": \"N2\", \"psat\": 760}', '{\"mnemonic\": \"Ar\"}'],"
    " 'ReportData': [{'bet': {'surface area': 12.5}, 'bjhads': {'incremental distribution': [[1.0], [2.0]]}}]}";
const char* kBadJson = "{'AdsorptiveData': ['not json']}";
const char* kChemi =
    "{'Isotherm': [[1.0, 2.0], [3.0, 4.0], [300.0, 301.0], [1.5, 2.5], [0.5, 0.7], [302.0, 303.0], [2.5, 3.3]],"
    " 'Overlay': {1: [[9.0], [8.0], [7.0], [6.0], [5.0], [4.0], [3.0]]},"
    " 'Metals': [{'Pt': {'atomic weight': 195.08, 'metal atoms': 1}}]}";
const char* kHg =
    "{'Intrusion': [{'pressure': [1.0, 2.0, 3.0, 2.5, 1.5, 4.0, 5.0], 'diameter': [7.0, 6.0, 5.0, 5.5, 6.5, 4.0, 3.0],"
    " 'volume': [0.1, 0.2, 0.3, 0.25, 0.15, 0.4, 0.5], 'start index': [0, 3, 5]}],"
    " 'MercuryProperties': [{'contact angle': 130.0}], 'MaterialProperties': [{'density': 2.2}]}";
const char* kDyn = "{'AllExperiments': {1: {0: {'id': 'TPR', 'active gas flow rate': 25.0}}}}";
const char* kPyc =
    "{'Pycnometry': [{'sample mass': 1.0, 'data': {'time': [[0, 1]], 'p1': [[19.5]], 'p2': [[12.0]],"
    " 'temperature': [[25.0]], 'p1 equil': [[19.4, 19.5]], 'p2 equil': [[12.1]]}}]}";

INSTANTIATE_TEST_SUITE_P(
    Table, VqxAccessor,
    ::testing::Values(
        SAccessCase{"IsothermRel", "Physisorption", kGas, Put("list(vqx.isotherm()[0])"), "[0.1, 0.2]"},
        SAccessCase{"IsothermAbs", "Physisorption", kGas, Put("list(vqx.isotherm('ABS')[0])"), "[76.0, 152.0]"},
        SAccessCase{"IsothermItem", "Physisorption", kGas, Put("vqx.isotherm(item='Analysis Freespace')"), "45.0"},
        SAccessCase{"IsothermBadItem", "Physisorption", kGas, Put("vqx.isotherm(item='x')"),
                    "!the 'isotherm' item 'x' is not available"},
        SAccessCase{"IsothermPressType", "Physisorption", kGas, Put("vqx.isotherm('gauge')"),
                    "!Isotherm (press_type='gauge') was not expected in vqx.isotherm; press_type is 'rel' or 'abs'."},
        SAccessCase{"IsothermNumber", "Physisorption", kGas, Put("vqx.isotherm('rel', 9)"),
                    "!Isotherm (sample_number=9) was not expected in vqx.isotherm; sample_number should be between 0 "
                    "and 8."},
        SAccessCase{"OverlayPresent", "Physisorption", kGas, Put("vqx.overlay(2)[6]"), "O2"},
        SAccessCase{"OverlayMissing", "Physisorption", kGas, Put("vqx.overlay(1)"),
                    "!Overlay is not available. Ensure that overlays are selected for this sample and enabled for "
                    "this report."},
        SAccessCase{"OverlayNumber", "Physisorption", kGas, Put("vqx.overlay(0, 'abs')"),
                    "!Overlay (overlay_number=0, press_type='abs') was not expected in vqx.overlay; overlay_number "
                    "should be between 1 and 8, press_type should be 'rel' or 'abs'."},
        SAccessCase{"Imported", "Physisorption", kGas, Put("vqx.imported_pore_data(1)[2]"), "kernel"},
        SAccessCase{"ImportedMissing", "Physisorption", kGas, Put("len(vqx.imported_pore_data(2)[0])"), "0"},
        SAccessCase{"ImportedNumber", "Physisorption", kGas, Put("vqx.imported_pore_data(9)"),
                    "!Imported data (import_number=9) was not expected in vqx.imported_pore_data; import_number "
                    "should be between 1 and 8. "},
        SAccessCase{"Adsorptive", "Physisorption", kGas, Put("vqx.adsorptive_data()[4]"), "N2"},
        SAccessCase{"AdsorptiveNumber", "Physisorption", kGas, Put("vqx.adsorptive_data(-1)"),
                    "!Adsorptive data (overlay_number=-1) was not expected in vqx.adsorptive_data; overlay_number "
                    "should be between 0 and 8. "},
        SAccessCase{"GasList", "Physisorption", kGas, Put("vqx.gas_data()"), "['N2', 'Ar']"},
        SAccessCase{"GasProperty", "Physisorption", kGas, Put("vqx.gas_data('N2', 'psat')"), "760"},
        SAccessCase{"GasPropertyMissing", "Physisorption", kGas, Put("vqx.gas_data('N2', 'x')"),
                    "!The gas property 'x' is not available."},
        SAccessCase{"GasMissing", "Physisorption", kGas, Put("vqx.gas_data('Kr', return_dict=True)"),
                    "!The data for gas 'Kr' is not available."},
        SAccessCase{"GasBadJson", "Chemisorption", kBadJson, Put("vqx.gas_data()"), "[]"},
        SAccessCase{"Report", "Physisorption", kGas, Put("vqx.report('bet', 'surface area')"), "12.5"},
        SAccessCase{"ReportUnknown", "Physisorption", kGas, Put("vqx.report('xyz', 'abc')"), "0.0"},
        SAccessCase{"ReportDistribution", "Physisorption", kGas,
                    Put("vqx.report('bjhads', 'incremental distribution')[2]"), "incremental distribution"},
        SAccessCase{"ReportNumber", "Physisorption", kGas, Put("vqx.report('bet', 'surface area', 9)"),
                    "!Identifier (sample_number=9) was not expected in vqx.report; sample_number should be between 0 "
                    "and 8. "},
        SAccessCase{"SampleInfoKeys", "Physisorption", kGas, Put("vqx.sample_information()[0]"), "mass"},
        SAccessCase{"SampleInfoItem", "Physisorption", kGas, Put("vqx.sample_information('x')"),
                    "!the 'sample_information' item 'x' is not available"},
        SAccessCase{"SampleInfoNumber", "Physisorption", kGas, Put("vqx.sample_information('mass', 9)"),
                    "!Sample (overlay_number=9) was not expected in vqx.sample_information; overlay_number should be "
                    "between 0 and 8."},
        SAccessCase{"SampleInfoMissing", "Physisorption", kGas, Put("vqx.sample_information('mass', 3)"),
                    "!Unidentified item keyword in vqx.sample_information.\r\nCall vqx.sample_information() with no "
                    "arguments to see the available keywords."},
        SAccessCase{"ChemRepeat", "Chemisorption", kChemi, Put("list(vqx.chem_isotherm('Repeat')[1])"), "[0.5, 0.7]"},
        SAccessCase{"ChemTemperature", "Chemisorption", kChemi,
                    Put("list(vqx.chem_isotherm('primary', 'sample temperature')[1])"), "[300.0, 301.0]"},
        SAccessCase{"ChemDifference", "Chemisorption", kChemi, Put("list(vqx.chem_isotherm('difference')[1])"),
                    "[2.5, 3.3]"},
        SAccessCase{"ChemIncompatible", "Chemisorption", kChemi,
                    Put("vqx.chem_isotherm('difference', 'sample temperature')"),
                    "!Arguments (branch='difference') and (item='sample temperature') are not compatible in "
                    "vqx.chem_isotherm"},
        SAccessCase{"ChemBranch", "Chemisorption", kChemi, Put("vqx.chem_isotherm('third')"),
                    "!Isotherm (branch='third') was not expected in vqx.chem_isotherm; branch is 'primary', 'repeat' "
                    "or 'difference'."},
        SAccessCase{"ChemItem", "Chemisorption", kChemi, Put("vqx.chem_isotherm('primary', 'x')"),
                    "!The argument item='x' was not expected in vqx.chem_isotherm; allowed item is 'sample "
                    "temperature'."},
        SAccessCase{"ChemOverlay", "Chemisorption", kChemi, Put("list(vqx.chem_overlay(1)[0])"), "[9.0]"},
        SAccessCase{"ChemOverlayMissing", "Chemisorption", kChemi, Put("vqx.chem_overlay(2)"),
                    "!Invalid overlay number ('2')."},
        SAccessCase{"ChemOverlayNumber", "Chemisorption", kChemi, Put("vqx.chem_overlay(9)"),
                    "!Overlays (branch='primary') was not expected in vqx.chem_overlays; branch is 'primary', "
                    "'repeat' or 'difference'."},
        SAccessCase{"Metal", "Chemisorption", kChemi, Put("vqx.metal_composition('Pt', 'atomic weight')"), "195.08"},
        SAccessCase{"MetalMissing", "Chemisorption", kChemi, Put("vqx.metal_composition('Pd')"), "[]"},
        SAccessCase{"MetalNumber", "Chemisorption", kChemi, Put("vqx.metal_composition('Pt', '', 9)"),
                    "!Metals (='9') was not expected in vqx.chem_overlays; branch is 'primary', 'repeat' or "
                    "'difference'."},
        SAccessCase{"Intrusion2", "HgPorosimetry", kHg, Put("list(vqx.intrusion(cycle=2)[0])"), "[4.0, 5.0]"},
        SAccessCase{"Extrusion1", "HgPorosimetry", kHg, Put("list(vqx.extrusion('Diameter')[0])"), "[5.5, 6.5]"},
        SAccessCase{"Extrusion2", "HgPorosimetry", kHg, Put("vqx.extrusion(cycle=2)"),
                    "!cycle index exceeds bounds in vqx.intrusion or vqx.extrusion"},
        SAccessCase{"IntrusionAxis", "HgPorosimetry", kHg, Put("vqx.intrusion('volume')"),
                    "!xaxis type not recognized in vqx.intrusion or vqx.extrusion. xaxis is 'pressure' or "
                    "'diameter'  "},
        SAccessCase{"MercuryProperty", "HgPorosimetry", kHg, Put("vqx.mercury_properties('x')"),
                    "!the mercury property 'x' is not available"},
        SAccessCase{"MaterialProperty", "HgPorosimetry", kHg, Put("vqx.material_properties('x')"),
                    "!the material property 'x' is not available"},
        SAccessCase{"HgOnGas", "Physisorption", kGas, Put("vqx.intrusion()"),
                    "!A python call has been made which is not supported by a 'Physisorption' sample."},
        SAccessCase{"Experiment", "Dynamic Analysis", kDyn, Put("vqx.dyn_chem_experiment(1, 0, 'calibrated tcd')"),
                    "25.0"},
        SAccessCase{"ExperimentNumber", "Dynamic Analysis", kDyn, Put("vqx.dyn_chem_experiment(0)"),
                    "!Experiment number (exp_num=0, sec_num=0) is unavailable.  NOTE: experiment numbers begin at one"},
        SAccessCase{"ExperimentItem", "Dynamic Analysis", kDyn, Put("vqx.dyn_chem_experiment(1, 0, 'x')"),
                    "!the 'dyn_chem_experiment' item 'x' is not available"},
        SAccessCase{"Selective", "Selective Adsorption", "{}", Put("vqx.selective_adsorption()"), "[]"},
        SAccessCase{"PycCycle", "Pycnometry", kPyc, Put("vqx.pycnometry_cycle_data(0, 1)[1]"), "[19.5]"},
        SAccessCase{"PycMissing", "Pycnometry", kPyc, Put("vqx.pycnometry_cycle_data(3, 1)"),
                    "[None, None, None, None]"},
        SAccessCase{"PycEquil", "Pycnometry", kPyc, Put("vqx.pycnometry_equilibration_data(0, 1)[0]"),
                    "[19.4, 19.5]"},
        SAccessCase{"ParticleOverlay", "ParticleSizing", "{'overlay': [{'a': 1}]}",
                    Put("vqx.particle_sizing_overlay(9)"), "None"},
        SAccessCase{"ParticleMain", "ParticleSizing", "{'main': {'SampleInfo': 1}}",
                    Put("vqx.particle_sizing_sample()['SampleInfo']"), "1"}),
    [](const ::testing::TestParamInfo<SAccessCase>& i) { return std::string(i.param.name); });

TEST(VqxModule, TranslatedDataTypeMakesFamilyAccessorsFail) {
  SResult r = RunVqx(Put("vqx.isotherm()"), "Physisorption (translated)", kGas);
  EXPECT_NE(r.error.Find(CStr(u"not supported by a 'Physisorption (translated)' sample.")), -1) << r.error;
}

TEST(VqxModule, ControlsKeepTheirValuesAndSamples) {
  SResult r = RunVqx(
      "vqx.control('main')\n"
      "vqx.control.add_numeric('double', 'n1', 'N', 2.5)\n"
      "vqx.control.add_checkbox('c1', False)\n"
      "vqx.control.add_sample('s1', 'physisorption')\n" +
          Put("(vqx.control.getvalue('n1'), vqx.control.getvalue('c1'), type(vqx.control.getvalue('s1')).__name__)"),
      "MultiType");
  EXPECT_TRUE(r.error.IsEmpty()) << r.error;
  EXPECT_EQ(r.value, CStr(u"(2.5, False, 'PhysisorptionSample')"));
}

}  // namespace
