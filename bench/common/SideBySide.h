// Our code and a peer doing the same work, measured side by side in one
// program: every round runs each once, the order alternating, so the load
// of the machine falls on both alike. Reported as counters: our and the
// peer's median milliseconds per round, the median of the per-round ratios
// (ours / peer; below 1 is faster than the peer) and the goal for that
// ratio. bench/run reads these counters into its table.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class Work>
double millisecondsOf(Work&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Runs `ours` and `peer` once per benchmark iteration, alternating which
/// goes first, and reports them against each other. `goal` is the ratio
/// ours / peer to stay at or below (0: no goal, the peer gives scale).
template <class Ours, class Peer>
void sideBySide(benchmark::State& state, const std::string& peerName, double goal, Ours ours, Peer peer) {
    std::vector<double> oursMs, peerMs, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (oursFirst) {
            a = millisecondsOf(ours);
            b = millisecondsOf(peer);
        } else {
            b = millisecondsOf(peer);
            a = millisecondsOf(ours);
        }
        oursFirst = !oursFirst;
        oursMs.push_back(a);
        peerMs.push_back(b);
        if (b > 0) ratios.push_back(a / b);
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["peer_ms"] = median(peerMs);
    state.counters["ratio"] = median(ratios);
    state.counters["goal"] = goal;
    state.SetLabel("peer: " + peerName);
}

}  // namespace bench
