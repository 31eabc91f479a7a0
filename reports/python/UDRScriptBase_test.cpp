#include "reports/python/UDRScriptBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/testing/TestSupport.h"
#include "reports/python/PyTestSupport.h"

namespace {

using NPyTest::CIsothermScript;

struct SRun {
  std::shared_ptr<CIsothermScript> task;
  CUDRSubReport::Ptr out;
  bool ended = false;
  double seconds = 0;
};

SRun RunScript(const std::string& text, const CStr& prefix = CStr(u"S1 : ")) {
  EXPECT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SRun r;
  r.out = std::make_shared<CUDRSubReport>();
  r.task = std::make_shared<CIsothermScript>(r.out, prefix, CStr::FromUtf8(text));
  auto t0 = std::chrono::steady_clock::now();
  r.ended = GetPyManager().RunTask(r.task);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

const char* kGoodScript =
    "import vqx\n"
    "p, q, n, amb, anl, mass, desc = vqx.isotherm()\n"
    "vqx.graph('Isotherm', 'Relative pressure', 'Quantity').add('N2', p, q)\n"
    "vqx.table('Points').addtable('Data').addcolumn('P/Po', p).addcolumn('Q', q)\n"
    "vqx.summary('Results').add('BET', ['Area'], [vqx.report('bet', 'surface area')])\n";

void ExpectGoodOutputs(const SRun& r) {
  ASSERT_TRUE(r.ended);
  EXPECT_TRUE(r.task->GetErrorText().IsEmpty()) << r.task->GetErrorText();
  ASSERT_EQ(r.out->GetSize(), 3);
  auto g = r.out->GetGraph(0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->title, CStr(u"S1 : Isotherm"));
  ASSERT_EQ(g->curves.size(), 1u);
  EXPECT_EQ(g->curves[0].points.size(), 5u);
  EXPECT_DOUBLE_EQ(g->curves[0].points[4].second, 14.0);
  auto t = r.out->GetEntry(1).table;
  ASSERT_TRUE(t);
  ASSERT_EQ(t->sections.size(), 1u);
  ASSERT_EQ(t->sections[0].columns.size(), 2u);
  EXPECT_EQ(t->sections[0].columns[0][0], CStr(u"P/Po"));
  EXPECT_EQ(t->sections[0].columns[0][1], CStr(u"r"));
  auto s = r.out->GetSummary(0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sections[0].pairs[0].second, CStr(u"123.4"));
}

TEST(UDRScript, GoodScriptFillsGraphTableAndSummaryAndRunsTheSameTwice) {
  ExpectGoodOutputs(RunScript(kGoodScript));
  ExpectGoodOutputs(RunScript(kGoodScript));  // no module state carried over
}

TEST(UDRScript, EmptyScriptSucceedsWithNothingAndDataTypeIsAlwaysThere) {
  SRun r = RunScript("");
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(r.task->GetErrorText().IsEmpty());
  EXPECT_EQ(r.out->GetSize(), 0);
  SRun d = RunScript("import vqx\nvqx.summary('T').add('s', ['type'], [vqx._param['DataType']])\n");
  ASSERT_TRUE(d.out->GetSummary(0));
  EXPECT_EQ(d.out->GetSummary(0)->sections[0].pairs[0].second, CStr(u"Physisorption"));
}

TEST(UDRScript, RefusedParamsRunNothingSilently) {
  auto out = std::make_shared<CUDRSubReport>();
  auto task = std::make_shared<CIsothermScript>(out, CStr(), CStr(u"import vqx\nvqx.graph()\n"));
  task->refuse = true;
  GetPyManager().RunTask(task);
  EXPECT_TRUE(task->GetErrorText().IsEmpty());
  EXPECT_EQ(out->GetSize(), 0);
}

TEST(UDRScript, PrintedTextIsDroppedButOneStderrLineFailsTheRun) {
  SRun ok = RunScript(std::string("print('hello')\n") + kGoodScript);
  ExpectGoodOutputs(ok);
  SRun bad = RunScript(std::string(kGoodScript) + "import sys\nsys.stderr.write('careful\\n')\n");
  ASSERT_EQ(bad.out->GetSize(), 1);
  auto o = bad.out->GetEntry(0).output;
  ASSERT_TRUE(o);
  EXPECT_EQ(o->title, CStr(u"S1 : ") + CStr(IDS_UDR_OUTPUT_TITLE));
  EXPECT_EQ(o->stdErr, CStr(u"careful\n"));
  EXPECT_EQ(o->message, CStr(u"careful\n"));
  EXPECT_TRUE(bad.task->GetErrorText().IsEmpty());
}

// The bad scripts: each gives one clear message and leaves the interpreter
// ready for the next script.
struct SBadCase {
  const char* name;
  const char* script;
  const char16_t* inError;   // expected in the error text (empty: no error text)
  const char16_t* inOutput;  // expected in the output entry's message
};
void PrintTo(const SBadCase& c, std::ostream* os) { *os << c.name; }


class UDRBadScript : public ::testing::TestWithParam<SBadCase> {};

TEST_P(UDRBadScript, GivesOneClearMessageAndAGoodScriptStillRuns) {
  const SBadCase& c = GetParam();
  SRun r = RunScript(c.script);
  const CStr error = r.task->GetErrorText();
  if (*c.inError) {
    EXPECT_NE(error.Find(CStr(c.inError)), -1) << error;
    EXPECT_EQ(r.out->GetSize(), 0);
  } else {
    EXPECT_TRUE(error.IsEmpty()) << error;
  }
  if (*c.inOutput) {
    ASSERT_EQ(r.out->GetSize(), 1);
    auto o = r.out->GetEntry(0).output;
    ASSERT_TRUE(o);
    EXPECT_NE(o->message.Find(CStr(c.inOutput)), -1) << o->message;
  }
  ExpectGoodOutputs(RunScript(kGoodScript));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UDRBadScript,
    ::testing::Values(
        SBadCase{"ZeroDivision", "import vqx\nx = 1\ny = x / 0\n", u"User script, line 3", u""},
        SBadCase{"MissingModule", "import nosuchmodule\n", u"ModuleNotFoundError: No module named 'nosuchmodule'", u""},
        SBadCase{"SyntaxError", "def f(:\n", u"SyntaxError", u""},
        SBadCase{"VqxMessage", "import vqx\nvqx.graph().add('a', [1, 2, 3], [1, 2, 3, 4])\n",
                 u"Graph (x, y) data must be of the same length.", u""},
        SBadCase{"NumpyWarning", "import numpy as np\nx = np.array([1.0]) / 0.0\n", u"",
                 u"RuntimeWarning: divide by zero"},
        SBadCase{"WrongTypeInList", "import vqx\nvqx._graph.append({'title': 5})\n", u"TypeError", u""}),
    [](const ::testing::TestParamInfo<SBadCase>& i) { return std::string(i.param.name); });

TEST(UDRScript, TracebackUsesCrlfAndTheDefaultScriptName) {
  SRun r = RunScript("import vqx\nx = 1\ny = x / 0\n");
  const CStr e = r.task->GetErrorText();
  EXPECT_NE(e.Find(CStr(IDS_UDR_DEFAULT_SCRIPT) + CStr(u", line 3")), -1) << e;
  EXPECT_EQ(e.Find(CStr(u"<string>")), -1);
  EXPECT_NE(e.Find(CStr(u"\r\n")), -1);
  for (int i = 0; i < e.GetLength(); ++i)
    if (e.GetAt(i) == u'\n') { ASSERT_TRUE(i > 0 && e.GetAt(i - 1) == u'\r') << "bare line feed at " << i; }
}

long ResidentKiB() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * 4;
}

TEST(UDRScript, HundredMegabytesOfOutputStayBounded) {
  const char* toOut =
      "import sys\nline = 'x' * 999 + '\\n'\nfor i in range(100000):\n    sys.stdout.write(line)\n"
      "import vqx\nvqx.graph('G', 'x', 'y').add('c', [1, 2], [3, 4])\n";
  const long before = ResidentKiB();
  SRun out = RunScript(toOut);
  // The sanitizer keeps freed memory in quarantine, so resident size says
  // nothing there about what the output keeps.
  if (!plat::testing::UnderSanitizer()) {
    EXPECT_LT(ResidentKiB() - before, 60 * 1024) << "printed text must not be kept whole";
  }
  EXPECT_TRUE(out.task->GetErrorText().IsEmpty());
  ASSERT_EQ(out.out->GetSize(), 1);
  EXPECT_TRUE(out.out->GetGraph(0));

  SRun err = RunScript("import sys\nline = 'e' * 999 + '\\n'\nfor i in range(100000):\n    sys.stderr.write(line)\n");
  ASSERT_EQ(err.out->GetSize(), 1);
  auto o = err.out->GetEntry(0).output;
  ASSERT_TRUE(o);
  EXPECT_LT(o->stdErr.GetLength(), 70000);
  EXPECT_NE(o->stdErr.Find(CStr(u"more characters were written and not kept")), -1);
}

// Entries a script puts into the lists itself, past every count the
// module's own functions allow, are all taken and nothing is noted as left
// out: 12 graphs, one of 12 curves; 12 tables, one of 10 columns of 8001
// values; 12 summaries, one of 8001 pairs.
TEST(UDRScript, EntriesPastTheModulesCountsAreAllTaken) {
  SRun r = RunScript(
      "import vqx\n"
      "def curve(name):\n"
      "    return {'name': name, 'x': [1.0, 2.0], 'y': [2.0, 3.0], 'yaxis': True, 'color': -1, 'linestyle': 0,\n"
      "            'marker': 10, 'graphtype': 3, 'lininterp': False}\n"
      "for i in range(12):\n"
      "    vqx._graph.append({'title': 'G%d' % i, 'xlabel': 'x', 'ylabel': 'y', 'yylabel': '', 'xbars_id': '',\n"
      "        'xlinear': True, 'ylinear': True, 'yylinear': True, 'xinvert': False, 'yinvert': False,\n"
      "        'yyinvert': False, 'xrange': (None, None), 'yrange': (None, None), 'yyrange': (None, None),\n"
      "        'graph': [curve('c%d' % k) for k in range(12 if i == 11 else 1)]})\n"
      "for i in range(12):\n"
      "    cols = [['h%d' % k, 'r'] + ['v%d' % n for n in range(8001 if i == 11 else 1)]\n"
      "            for k in range(10 if i == 11 else 1)]\n"
      "    vqx._table.append({'title': 'T%d' % i, 'tables': [{'name': 's', 'columns': cols}]})\n"
      "for i in range(12):\n"
      "    n = 8001 if i == 11 else 1\n"
      "    vqx._summary.append({'title': 'S%d' % i, 'summaries': [{'name': 's',\n"
      "        'labels': ['l%d' % k for k in range(n)], 'values': ['w%d' % k for k in range(n)]}]})\n");
  ASSERT_TRUE(r.task->GetErrorText().IsEmpty()) << r.task->GetErrorText();
  ASSERT_EQ(r.out->GetSize(), 36);  // no entry noting a cut
  EXPECT_EQ(r.out->GetGraphCount(), 12u);
  for (int i = 0; i < 36; ++i) EXPECT_FALSE(r.out->GetEntry(i).output) << i;
  auto g = r.out->GetGraph(11);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->title, CStr(u"S1 : G11"));
  ASSERT_EQ(g->curves.size(), 12u);
  EXPECT_EQ(g->curves[11].name, CStr(u"c11"));
  auto t = r.out->GetEntry(23).table;
  ASSERT_TRUE(t);
  EXPECT_EQ(t->title, CStr(u"S1 : T11"));
  ASSERT_EQ(t->sections.size(), 1u);
  ASSERT_EQ(t->sections[0].columns.size(), 10u);
  ASSERT_EQ(t->sections[0].columns[9].size(), 8003u);  // header, alignment, 8001 values
  EXPECT_EQ(t->sections[0].columns[9].back(), CStr(u"v8000"));
  auto s = r.out->GetSummary(11);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->title, CStr(u"S1 : S11"));
  ASSERT_EQ(s->sections[0].pairs.size(), 8001u);
  EXPECT_EQ(s->sections[0].pairs.back().second, CStr(u"w8000"));
}

// Long texts, many sections and long curves are the script's own business:
// they come back whole and nothing is noted as left out.
TEST(UDRScript, LongTextsManySectionsAndLongCurvesAreTakenWhole) {
  SRun r = RunScript(
      "import vqx\n"
      "s = vqx.summary('S')\n"
      "s.add('long', ['label'], ['v' * 100000])\n"
      "for i in range(150):\n"
      "    s.add('s%d' % i, ['a'], ['b'])\n"
      "t = vqx.table('T')\n"
      "for i in range(150):\n"
      "    t.addtable('t%d' % i)\n"
      "    t.addcolumn('h', ['1'], 'l')\n"
      "vqx.graph('G').add('c', list(range(150000)), list(range(150000)))\n");
  ASSERT_TRUE(r.task->GetErrorText().IsEmpty()) << r.task->GetErrorText();
  auto s = r.out->GetSummary(0);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->sections.size(), 151u);
  EXPECT_EQ(s->sections[0].pairs[0].second.GetLength(), 100000);
  auto g = r.out->GetGraph(0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->curves[0].points.size(), 150000u);
  ASSERT_EQ(r.out->GetSize(), 3);  // graph, table, summary: no note of anything left out
  ASSERT_TRUE(r.out->GetEntry(1).table);
  EXPECT_EQ(r.out->GetEntry(1).table->sections.size(), 150u);
}

TEST(UDRScript, AGraphWithAnEmptyTitleOrAxisLabelIsDroppedWithItsValidCurves) {
  for (const char* args : {"'', 'x', 'y'", "'G', '', 'y'", "'G', 'x', ''"}) {
    SCOPED_TRACE(args);
    SRun r = RunScript(std::string("import vqx\nvqx.graph(") + args + ").add('c', [1, 2, 3], [1, 4, 9])\n" +
                       "vqx.graph('Kept', 'x', 'y').add('c', [1, 2], [1, 4])\n");
    ASSERT_EQ(r.out->GetGraphCount(), 1u);
    EXPECT_EQ(r.out->GetGraph(0)->title, CStr(u"S1 : Kept"));
  }
  // The module's own labels stand where the script gives none.
  SRun r = RunScript("import vqx\nvqx.graph().add('c', [1, 2, 3], [1, 4, 9])\n");
  auto g = r.out->GetGraph(0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->yLabel, CStr(u"Y axis"));
  EXPECT_EQ(g->curves[0].points.size(), 3u);
}

TEST(UDRScript, CurveWithUnequalListsTakesTheShorter) {
  SRun r = RunScript(
      "import vqx\nvqx.graph('G')\n"
      "vqx._graph[-1]['graph'].append({'name': 'c', 'x': [1.0, 2, 3, 4, 5], 'y': [1.0, 2, 3], 'yaxis': False,\n"
      "    'color': 255, 'linestyle': 1, 'marker': 9, 'graphtype': 1, 'lininterp': True})\n");
  auto g = r.out->GetGraph(0);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->curves.size(), 1u);
  const SUDRCurve& c = g->curves[0];
  EXPECT_EQ(c.points.size(), 3u);
  EXPECT_FALSE(c.onYAxis);
  EXPECT_EQ(c.color, 255);
  EXPECT_EQ(c.penStyle, 1);
  EXPECT_EQ(c.symbol, 11);
  EXPECT_EQ(c.drawMode, 1);
  EXPECT_FALSE(c.smooth);
}

// Stop and the time limit, unattended (no window system): a wait that asks
// the script to stop after a moment, and the limit.
TEST(UDRScript, StopEndsAnEndlessLoop) {
  CPyManager::SetWaitHook([](CPyScriptBase& task, NThread::CSemaphore& done, int) {
    if (done.Wait(300) == 0) {
      done.Release();
      return;
    }
    task.RequestStop(EPyStop::kUser);
  });
  SRun r = RunScript("while True:\n    pass\n");
  CPyManager::SetWaitHook(nullptr);
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.task->GetErrorText().Find(CStr(IDS_PY_STOPPED)), 0) << r.task->GetErrorText();
  // Its page says it was stopped.
  ASSERT_EQ(r.out->GetSize(), 1);
  const SUDREntry said = r.out->GetEntry(0);
  ASSERT_TRUE(said.output);
  EXPECT_EQ(said.output->message, CStr(IDS_PY_STOPPED));
  EXPECT_FALSE(GetPyManager().IsBusy());
  ExpectGoodOutputs(RunScript(kGoodScript));
}

TEST(UDRScript, TimeLimitEndsAnEndlessLoop) {
  NPyTesting::SetTimeLimitOverride(1);
  SRun r = RunScript("x = 0\nwhile True:\n    x += 1\n");
  NPyTesting::SetTimeLimitOverride(0);
  EXPECT_FALSE(r.ended);
  CStr expected(IDS_PY_TIME_LIMIT);
  expected.ReplaceAll(CStr(u"%1%"), CStr(u"1"));
  EXPECT_EQ(r.task->GetErrorText().Find(expected), 0) << r.task->GetErrorText();
  ASSERT_EQ(r.out->GetSize(), 1);
  ASSERT_TRUE(r.out->GetEntry(0).output);
  EXPECT_EQ(r.out->GetEntry(0).output->message, expected);
  ExpectGoodOutputs(RunScript(kGoodScript));
}

// A script that catches every stop and goes on: the wait gives it up, its
// late results never arrive, Python stays busy and the program still ends
// normally. In a child process, since the interpreter stays busy for good.
TEST(UDRScriptDeathTest, ScriptSwallowingStopLeavesPythonBusyAndTheProgramCloses) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        NPyTesting::SetTimeLimitOverride(1);
        SRun r = RunScript(
            "import vqx\n"
            "n = 0\n"
            "while True:\n"
            "    try:\n"
            "        while True:\n"
            "            pass\n"
            "    except BaseException:\n"
            "        n += 1\n"
            "        if n == 1:\n"
            "            vqx.graph('late').add('c', [1], [1])\n");
        NPyTest::CMessagesReport report;
        auto second = std::make_shared<CIsothermScript>(std::make_shared<CUDRSubReport>(), CStr(), CStr(u""));
        const bool ran = RunPyScriptTask(report, second);
        const bool busyMessage = !report.GetMessages().empty() && report.GetMessages()[0] == CStr(IDS_PY_BUSY);
        if (!r.ended && r.out->GetSize() == 0 && GetPyManager().IsBusy() && !ran && busyMessage)
          fprintf(stderr, "busy as expected\n");
        else
          fprintf(stderr, "ended %d seconds %g outputs %d busy %d ran %d busyMessage %d\n", r.ended, r.seconds,
                  r.out->GetSize(), GetPyManager().IsBusy(), ran, busyMessage);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "busy as expected");
}

}  // namespace
