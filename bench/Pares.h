#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// Both sides of every iteration, for figures that a loaded machine does not skew: the medians of
// each side and the median of the iterations' ratios, which pairs each app run with the engine
// run right after it.
class Pares {
public:
    void anadir(double app, double motor) {
        app_.push_back(app);
        motor_.push_back(motor);
        proporciones_.push_back(app / motor);
    }
    double app() const { return mediana(app_); }
    double motor() const { return mediana(motor_); }
    double proporcion() const { return mediana(proporciones_); }

    void publicar(benchmark::State& state, double escala, const char* unidad) const {
        state.counters[std::string("app_") + unidad] = app() * escala;
        state.counters[std::string("motor_") + unidad] = motor() * escala;
        state.counters["proporcion"] = proporcion();
    }

    static double mediana(std::vector<double> v) {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }

private:
    std::vector<double> app_, motor_, proporciones_;
};
