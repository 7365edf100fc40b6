// One press of a word-making button, with the list view's update (posted events and a repaint),
// at a short and a long list. A press should cost about the same at any length.
//
// For comparison, the same press with a stock QListView (uniform item sizes) over the same model.

#include "ui/ZhorMain.h"
#include "ui/word_list_model.h"
#include "ui/word_list_view.h"
#include "wordgen/random_source.h"
#include "wordgen/zhor_extended.h"
#include "wordlist/word_list.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

// Distinct words in list order ("Qaaaaaa", "Qaaaaab", …) that no maker makes: they start with Q.
void FillInOrder(halvane::WordList& words, std::size_t count)
{
    words.Clear();
    std::string word = "Qaaaaaa";
    for (std::size_t i = 0; i < count; ++i) {
        words.Add(word);
        for (std::size_t at = word.size() - 1; at > 0; --at) {
            if (word[at] != 'z') {
                ++word[at];
                break;
            }
            word[at] = 'a';
        }
    }
}

// The list is filled again, untimed, once presses have grown it by a tenth.
void Refill(WordListModel& model, std::size_t base)
{
    model.ResetWith([base](halvane::WordList& words) { FillInOrder(words, base); });
    QCoreApplication::processEvents();
}

void UpdateView(QAbstractItemView& view)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

void BM_ButtonPress(benchmark::State& state)
{
    const auto base = static_cast<std::size_t>(state.range(0));
    TForm1 form;
    form.show();
    auto* view = form.findChild<WordListView*>(QStringLiteral("ListBox1"));
    auto* model = qobject_cast<WordListModel*>(view->model());
    auto* button = form.findChild<QPushButton*>(QStringLiteral("Button4"));
    Refill(*model, base);
    UpdateView(*view);
    for (auto _ : state) {
        if (model->Words().Count() > base + base / 10) {
            state.PauseTiming();
            Refill(*model, base);
            state.ResumeTiming();
        }
        button->click();
        UpdateView(*view);
    }
    state.counters["rows"] = static_cast<double>(model->Words().Count());
}
BENCHMARK(BM_ButtonPress)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PressWithQListView(benchmark::State& state)
{
    const auto base = static_cast<std::size_t>(state.range(0));
    halvane::WordList words;
    WordListModel model(words);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(441, 441);
    view.show();
    halvane::RandomSource source;
    Refill(model, base);
    UpdateView(view);
    for (auto _ : state) {
        if (words.Count() > base + base / 10) {
            state.PauseTiming();
            Refill(model, base);
            state.ResumeTiming();
        }
        model.AddBatch(halvane::MakeZhorExtendedWord, source);
        UpdateView(view);
    }
}
BENCHMARK(BM_PressWithQListView)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
