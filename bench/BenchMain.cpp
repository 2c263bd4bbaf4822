/*
 * Keeps a table of benchmark areas keyed by name, filled by BenchRegistration objects during
 * static initialisation. It prints figures to stdout, flushed line by line, and times calls by
 * their median. main() runs the area named by the first argument and passes it the remaining
 * arguments.
 */
#include <QApplication>
#include <algorithm>
#include <map>
#include <vector>

#include "Bench.h"

namespace {
struct Area {
    const char* Description;
    BenchFunction Run;
};
// A function-local static is constructed on first use, so registrations from other files' static
// initialisers find the map ready whatever the initialisation order.
std::map<std::string, Area>& Areas() {
    static std::map<std::string, Area> areas;
    return areas;
}
}  // namespace

BenchRegistration::BenchRegistration(const char* AreaName, const char* Description, BenchFunction Run) {
    // Registering a name a second time replaces the earlier entry.
    Areas()[AreaName] = Area{Description, std::move(Run)};
}

void PrintFigure(const char* Name, double Value, int Decimals) {
    std::printf("%s: %.*f\n", Name, Decimals, Value);
    std::fflush(stdout);
}

void PrintFigureText(const char* Name, const std::string& Value) {
    std::printf("%s: %s\n", Name, Value.c_str());
    std::fflush(stdout);
}

double MedianMs(int Runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < Runs; ++i) t.push_back(MeasureMs(f));
    std::sort(t.begin(), t.end());
    // For an even count this is the upper middle value; Runs must be at least 1, otherwise t is
    // empty.
    return t[t.size() / 2];
}

int main(int argc, char** argv) {
    // Qt uses the offscreen platform unless the caller chose another, so the forms can be created
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    // An unknown or missing area exits with 2 and lists the areas sorted by name, in the map's
    // order.
    if (args.isEmpty() || Areas().find(args.first().toStdString()) == Areas().end()) {
        std::fprintf(stderr, "usage: cantiro-bench AREA\nareas:\n");
        for (const auto& [name, area] : Areas()) std::fprintf(stderr, "  %-12s %s\n", name.c_str(), area.Description);
        return 2;
    }
    const Area& area = Areas()[args.takeFirst().toStdString()];
    return area.Run(args);
}
