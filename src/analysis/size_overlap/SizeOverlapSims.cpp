#include "analysis/size_overlap/SizeOverlapSims.h"

#include <algorithm>
#include <cmath>

#include "analysis/common/RandomSteps.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Random.h"

namespace {

// log10 of a size; a value that is not one counts as 0.
double Log10Size(double x) { return x > 0 ? std::log10(x) : 0.0; }
double Power10(double x) { return std::pow(10.0, x); }

// Nearest whole number, halves to the even neighbour (the default rounding mode).
double NearestWhole(double x) { return std::nearbyint(x); }

// Minimum + u (Maximum - Minimum) for a draw's seed: one expression for the random source's
// own draws and for the lines drawn from a seed elsewhere, so that both give the same value.
double UniformValue(double Minimum, double Width, uint32_t Seed) { return Minimum + SeedReal(Seed) * Width; }

// Count uniform values from Seed's draws into Target; Seed is left after them.
void DrawUniformValues(uint32_t& Seed, double Minimum, double Width, double* Target, size_t Count) {
  EachDrawSeed(Seed, Count, [&](size_t k, uint32_t s) { Target[k] = UniformValue(Minimum, Width, s); });
}

}  // namespace

bool IsLogDistribution(SizeDistribution Distribution) {
  return Distribution == SizeDistribution::LogUniform || Distribution == SizeDistribution::LogNormal;
}

void DistributionTransform(SizeDistribution Distribution, const std::vector<double>& Source,
                           std::vector<double>& Target) {
  Target.resize(Source.size());
  const bool log = IsLogDistribution(Distribution);
  for (size_t i = 0; i < Source.size(); ++i) Target[i] = log ? Log10Size(Source[i]) : Source[i];
}

void LogScaleSizes::Take(const std::vector<double>& Sorted) {
  Sizes = Sorted;
  Logs.resize(Sizes.size());
  for (size_t j = 0; j < Sizes.size(); ++j) Logs[j] = Log10Size(Sizes[j]);
}

// Both lines ascending: one walk down the sizes' logs finds each value's match, and a size
// matched moves the walk on, so equal logs of neighbouring sizes give each of them back.
void DistributionBackTransform(SizeDistribution Distribution, const std::vector<double>& Source,
                               std::vector<double>& Target, const LogScaleSizes* Sizes) {
  Target.resize(Source.size());
  if (!IsLogDistribution(Distribution)) {
    for (size_t i = 0; i < Source.size(); ++i) Target[i] = Source[i];
    return;
  }
  const size_t sizes = Sizes != nullptr ? Sizes->Logs.size() : 0;
  size_t j = 0;
  for (size_t i = 0; i < Source.size(); ++i) {
    const double x = Source[i];
    while (j < sizes && Sizes->Logs[j] < x) ++j;
    if (j < sizes && Sizes->Logs[j] == x) {
      Target[i] = Sizes->Sizes[j++];
    } else {
      Target[i] = Power10(x);
    }
  }
}

void TransformNumberLine(bool LogTransform, const std::vector<double>& Source, std::vector<double>& Target) {
  Target.resize(Source.size());
  for (size_t i = 0; i < Source.size(); ++i) Target[i] = LogTransform ? Log10Size(Source[i]) : Source[i];
}

void CalculateSegments(const std::vector<double>& Sorted, std::vector<double>& Segments) {
  Segments.resize(Sorted.empty() ? 0 : Sorted.size() - 1);
  for (size_t i = 0; i < Segments.size(); ++i) Segments[i] = Sorted[i + 1] - Sorted[i];
}

double SegmentMetric(SizeMetric Metric, const std::vector<double>& Segments) {
  if (Segments.empty()) return 0;
  if (Metric == SizeMetric::MinimumSegment) return *std::min_element(Segments.begin(), Segments.end());
  double mean = 0, variance = 0;
  CalculateMeanVariance(static_cast<Integer>(Segments.size()), Segments, mean, variance);
  return variance;
}

void CalculateMetric_Observed(SizeMetric Metric, const std::vector<double>& Segments, double& Observed) {
  Observed = SegmentMetric(Metric, Segments);
}

void CalculateMetric_Simulated(SizeMetric Metric, const std::vector<double>& Segments, std::vector<double>& List,
                               size_t Index) {
  List[Index] = SegmentMetric(Metric, Segments);
}

int32_t CountDrawableRows(const std::vector<double>& Sizes, const std::vector<double>& Weights) {
  int32_t count = 0;
  for (size_t i = 0; i < Sizes.size() && i < Weights.size(); ++i)
    if (Sizes[i] > 0 && Weights[i] > 0) ++count;
  return count;
}

void SizeOverlapSims::Begin(const SizeOverlapOptions& Options, PollFn Poll, MessageSink Messages) {
  FOptions = Options;
  FPoll = Poll ? std::move(Poll) : PollFn(NeverInterrupted);
  FMessages = Messages ? std::move(Messages) : MessageSink([](const std::string&) {});
  FParameters = SizeDistributionParameters{};
  HistogramProbabilities.clear();
  HistogramRowUsed.clear();
  FRowSizes.clear();
  FCumulative.clear();
  FHasWeight = false;
  // Once for the run rather than for every line: the rows and weights do not change in it.
  if (Options.Distribution == SizeDistribution::Histogram) FHasWeight = SetUpHistogramProbabilities();
}

// Each drawable row is chosen with probability weight / total; the running sums are those a
// walk down the rows adds up, so a draw u picks the first row whose sum reaches u.
bool SizeOverlapSims::SetUpHistogramProbabilities() {
  const std::vector<double>& sizes = FOptions.HistogramSizes;
  const std::vector<double>& weights = FOptions.HistogramWeights;
  HistogramProbabilities.clear();
  FRowSizes.clear();
  FCumulative.clear();
  double total = 0;
  for (size_t i = 0; i < sizes.size() && i < weights.size(); ++i)
    if (sizes[i] > 0 && weights[i] > 0) total += weights[i];
  if (!(total > 0 && std::isfinite(total))) return false;
  double running = 0;
  for (size_t i = 0; i < sizes.size() && i < weights.size(); ++i) {
    if (!(sizes[i] > 0 && weights[i] > 0)) continue;
    HistogramProbabilities.push_back(weights[i] / total);
    running += HistogramProbabilities.back();
    FRowSizes.push_back(sizes[i]);
    FCumulative.push_back(running);
  }
  HistogramRowUsed.assign(FRowSizes.size(), 0);
  return true;
}

bool SizeOverlapSims::GiveUp() {
  FMessages(kRestraintsMessage);
  return false;
}

template <typename DrawFn, typename AcceptFn>
bool SizeOverlapSims::DrawUntil(DrawFn Draw, AcceptFn Accept, double& Value) {
  for (int32_t k = 0; k < kMaxRedraws; ++k) {
    // The first draw is the common case; only redraws poll.
    if (k > 0 && FPoll()) return false;
    Value = Draw();
    if (Accept(Value)) return true;
  }
  return GiveUp();
}

bool SizeOverlapSims::RandomizeNumberLine(const std::vector<double>& Source, std::vector<double>& Target) {
  const size_t n = Source.size();
  Target.resize(n);
  const bool user = FOptions.UserDefined;
  switch (FOptions.Distribution) {
    case SizeDistribution::Histogram: return UserDefinedHistogram(Target);
    case SizeDistribution::Uniform: return user ? UserDefinedUniform(Source, Target) : DataDefinedUniform(Source, Target);
    case SizeDistribution::Normal: return user ? UserDefinedNormal(Source, Target) : DataDefinedNormal(Source, Target);
    case SizeDistribution::LogUniform:
      return user ? UserDefinedLogUniform(Source, Target) : DataDefinedLogUniform(Source, Target);
    case SizeDistribution::LogNormal:
      return user ? UserDefinedLogNormal(Source, Target) : DataDefinedLogNormal(Source, Target);
  }
  return false;
}

namespace {

// Mean and sample standard deviation of the source line.
void SourceMeanSD(const std::vector<double>& Source, double& Mean, double& SD) {
  double variance = 0;
  CalculateMeanVariance(static_cast<Integer>(Source.size()), Source, Mean, variance);
  SD = std::sqrt(variance);
}

}  // namespace

template <typename DrawFn>
bool SizeOverlapSims::FromRandomSource(DrawFn Draw) {
  uint32_t seed = RandSeed;
  Draw(seed);
  RandSeed = seed;
  return true;
}

bool SizeOverlapSims::DataDefinedUniform(const std::vector<double>& Source, std::vector<double>& Target) {
  return FromRandomSource([&](uint32_t& Seed) { DataDefinedUniform(Seed, Source, Target, &FParameters); });
}

void SizeOverlapSims::DataDefinedUniform(uint32_t& Seed, const std::vector<double>& Source,
                                         std::vector<double>& Target, SizeDistributionParameters* Parameters) const {
  const Integer count = static_cast<Integer>(Source.size());
  Target.resize(Source.size());
  Uniform(Seed, FindMinimum(count, Source), FindMaximum(count, Source), true, FOptions.IntegerSizes, Target,
          Parameters);
}

bool SizeOverlapSims::UserDefinedUniform(const std::vector<double>& Source, std::vector<double>& Target) {
  if (FOptions.IntegerSizes) return UserUniformIntegers(Target);
  return FromRandomSource([&](uint32_t& Seed) { UserDefinedUniform(Seed, Source, Target, &FParameters); });
}

void SizeOverlapSims::UserDefinedUniform(uint32_t& Seed, const std::vector<double>& Source,
                                         std::vector<double>& Target, SizeDistributionParameters* Parameters) const {
  Target.resize(Source.size());
  Uniform(Seed, FOptions.Minimum, FOptions.Maximum, false, false, Target, Parameters);
}

// Normal sizes must be positive.
bool SizeOverlapSims::DataDefinedNormal(const std::vector<double>& Source, std::vector<double>& Target) {
  double mean = 0, sd = 0;
  SourceMeanSD(Source, mean, sd);
  return Normal(mean, sd, true, FOptions.IntegerSizes, Target);
}

bool SizeOverlapSims::UserDefinedNormal(const std::vector<double>&, std::vector<double>& Target) {
  return Normal(FOptions.Mean, FOptions.SD, true, FOptions.IntegerSizes, Target);
}

bool SizeOverlapSims::DataDefinedLogUniform(const std::vector<double>& Source, std::vector<double>& Target) {
  return FromRandomSource([&](uint32_t& Seed) { DataDefinedLogUniform(Seed, Source, Target, &FParameters); });
}

void SizeOverlapSims::DataDefinedLogUniform(uint32_t& Seed, const std::vector<double>& Source,
                                            std::vector<double>& Target, SizeDistributionParameters* Parameters) const {
  const Integer count = static_cast<Integer>(Source.size());
  Target.resize(Source.size());
  Uniform(Seed, FindMinimum(count, Source), FindMaximum(count, Source), true, false, Target, Parameters);
}

bool SizeOverlapSims::UserDefinedLogUniform(const std::vector<double>& Source, std::vector<double>& Target) {
  return FromRandomSource([&](uint32_t& Seed) { UserDefinedLogUniform(Seed, Source, Target, &FParameters); });
}

void SizeOverlapSims::UserDefinedLogUniform(uint32_t& Seed, const std::vector<double>& Source,
                                            std::vector<double>& Target, SizeDistributionParameters* Parameters) const {
  Target.resize(Source.size());
  Uniform(Seed, FOptions.Minimum, FOptions.Maximum, false, false, Target, Parameters);
}

// On the log scale any value is a size: no redraw.
bool SizeOverlapSims::DataDefinedLogNormal(const std::vector<double>& Source, std::vector<double>& Target) {
  double mean = 0, sd = 0;
  SourceMeanSD(Source, mean, sd);
  return Normal(mean, sd, false, false, Target);
}

bool SizeOverlapSims::UserDefinedLogNormal(const std::vector<double>&, std::vector<double>& Target) {
  return Normal(FOptions.Mean, FOptions.SD, false, false, Target);
}

// Whole sizes are drawn only between the data's extremes, whose minimum is a size: every value
// is one, also where that minimum is below 1, so none is drawn again. One draw per value,
// several at once (see EachDrawSeed).
void SizeOverlapSims::Uniform(uint32_t& Seed, double Minimum, double Maximum, bool KeepEnds, bool WholeSizes,
                              std::vector<double>& Target, SizeDistributionParameters* Parameters) {
  if (Parameters != nullptr) {
    Parameters->DistributionMinimum = Minimum;
    Parameters->DistributionMaximum = Maximum;
  }
  size_t from = 0;
  if (KeepEnds) {
    if (Target.size() >= 1) Target[0] = Minimum;
    if (Target.size() >= 2) Target[1] = Maximum;
    from = std::min<size_t>(2, Target.size());
  }
  const double width = Maximum - Minimum;
  if (WholeSizes) {
    EachDrawSeed(Seed, Target.size() - from,
                 [&](size_t k, uint32_t s) { Target[from + k] = Minimum + std::trunc((width + 1) * SeedReal(s)); });
    return;
  }
  DrawUniformValues(Seed, Minimum, width, Target.data() + from, Target.size() - from);
}

bool SizeOverlapSims::SeedsLines(const SizeOverlapOptions& o) {
  switch (o.Distribution) {
    case SizeDistribution::LogUniform: return true;
    case SizeDistribution::Uniform: return !(o.UserDefined && o.IntegerSizes);
    default: return false;
  }
}

void SizeOverlapSims::RandomizeNumberLine(uint32_t& Seed, const std::vector<double>& Source,
                                          std::vector<double>& Target) const {
  const bool log = FOptions.Distribution == SizeDistribution::LogUniform;
  if (FOptions.UserDefined) {
    log ? UserDefinedLogUniform(Seed, Source, Target, nullptr) : UserDefinedUniform(Seed, Source, Target, nullptr);
  } else {
    log ? DataDefinedLogUniform(Seed, Source, Target, nullptr) : DataDefinedUniform(Seed, Source, Target, nullptr);
  }
}

// A line's draws: one per value but for the data-defined lines' two extremes.
void SizeOverlapSims::BeginSeededLines(size_t n) {
  FLineSteps = RandomSteps(FOptions.UserDefined ? n : n - std::min<size_t>(2, n));
}

uint32_t SizeOverlapSims::SkipNumberLine() {
  const uint32_t seed = RandSeed;
  RandSeed = FLineSteps.After(seed);
  return seed;
}

// Whole sizes between the user's end points: Round(Minimum) + Trunc((Round(Maximum - Minimum) + 1) u),
// drawn again below 1: a Minimum below 1 may round to 0, which is no size.
bool SizeOverlapSims::UserUniformIntegers(std::vector<double>& Target) {
  const double low = NearestWhole(FOptions.Minimum);
  const double width = NearestWhole(FOptions.Maximum - FOptions.Minimum);
  FParameters.DistributionMinimum = low;
  FParameters.DistributionMaximum = FOptions.Maximum;
  for (double& value : Target)
    if (!DrawUntil([&] { return low + std::trunc((width + 1) * RandomReal()); }, [](double v) { return v >= 1; },
                   value))
      return false;
  return true;
}

// N(Mean, SD) by the polar method; Positive redraws values not above 0, WholeSizes rounds first.
// The user's whole normal sizes are rounded as the data's are, centred on the mean typed, not
// on one more than it.
bool SizeOverlapSims::Normal(double Mean, double SD, bool Positive, bool WholeSizes, std::vector<double>& Target) {
  FParameters.DistributionMean = Mean;
  FParameters.DistributionSD = SD;
  for (double& value : Target) {
    if (!Positive) {
      value = RandG(Mean, SD);
      continue;
    }
    if (!DrawUntil([&] { return WholeSizes ? NearestWhole(RandG(Mean, SD)) : RandG(Mean, SD); },
                   [](double v) { return v > 0; }, value))
      return false;
  }
  return true;
}

// n distinct rows, each drawn with probability proportional to its weight among the rows not
// yet in the line: a draw that meets a used row is made again.
bool SizeOverlapSims::UserDefinedHistogram(std::vector<double>& Target) {
  if (!FHasWeight) return false;
  if (FRowSizes.size() < Target.size()) return GiveUp();  // the line can never be filled
  std::fill(Target.begin(), Target.end(), 0.0);
  std::fill(HistogramRowUsed.begin(), HistogramRowUsed.end(), 0);
  const size_t last = FRowSizes.size() - 1;
  for (double& value : Target) {
    int32_t k = 0;
    for (;; ++k) {
      if (k == kMaxRedraws) return GiveUp();
      if (FPoll()) return false;
      const double u = RandomReal();
      const size_t row = std::min(
          last, static_cast<size_t>(std::lower_bound(FCumulative.begin(), FCumulative.end(), u) - FCumulative.begin()));
      if (HistogramRowUsed[row]) continue;
      HistogramRowUsed[row] = 1;
      value = FRowSizes[row];
      break;
    }
  }
  return true;
}

NumberLineScratch::NumberLineScratch(size_t n, const LogScaleSizes* Sizes) : Sizes(Sizes), Back(n), Segments(n > 0 ? n - 1 : 0) { Sort.Reserve(n); }

void LineSegments(const SizeOverlapOptions& Options, NumberLineScratch& Scratch, std::vector<double>& Line) {
  Scratch.Sort.Sort(Line);
  DistributionBackTransform(Options.Distribution, Line, Scratch.Back, Scratch.Sizes);
  TransformNumberLine(Options.LogTransform, Scratch.Back, Line);
  CalculateSegments(Line, Scratch.Segments);
}

NumberLineMetrics::NumberLineMetrics(const SizeOverlapOptions& Options, size_t n, int Workers,
                                     std::vector<double>& Metrics, const LogScaleSizes* Sizes)
    : FOptions(Options), FMetrics(Metrics) {
  FPipeline = std::make_unique<IterationPipeline>(Workers, kBatch, [this](int First, int Count, int Worker) {
    NumberLineScratch& scratch = FScratch[static_cast<size_t>(Worker)];
    std::vector<double>& drawn = FDrawn[static_cast<size_t>(Worker)];
    for (int slot = First; slot < First + Count; ++slot) {
      const size_t s = static_cast<size_t>(slot);
      std::vector<double>* line = &FLines[s];
      if (FSeeded[s]) {
        uint32_t seed = FSeed[s];
        FSims->RandomizeNumberLine(seed, *FSource, drawn);
        (*FKeptSizes)[static_cast<size_t>(FIteration[s] - 1)] = drawn[FKept];
        line = &drawn;
      }
      LineSegments(FOptions, scratch, *line);
      CalculateMetric_Simulated(FOptions.Metric, scratch.Segments, FMetrics, static_cast<size_t>(FIteration[s] - 1));
    }
  });
  // A slot's line is made when a line is first handed into it: a run whose lines are drawn
  // from seeds needs none, and fresh memory for every slot costs more than a short run.
  FLineSize = n;
  FLines.resize(static_cast<size_t>(FPipeline->Slots()));
  FDrawn.assign(static_cast<size_t>(FPipeline->ScratchSets()), std::vector<double>(n, 0.0));
  FIteration.assign(FLines.size(), 0);
  FSeeded.assign(FLines.size(), 0);
  FSeed.assign(FLines.size(), 0);
  FScratch.assign(static_cast<size_t>(FPipeline->ScratchSets()), NumberLineScratch(n, Sizes));
}

void NumberLineMetrics::Add(int32_t Iteration, const std::vector<double>& Line) {
  const size_t slot = static_cast<size_t>(FPipeline->Acquire());
  if (FLines[slot].size() != FLineSize) FLines[slot].resize(FLineSize);
  std::copy(Line.begin(), Line.begin() + static_cast<std::ptrdiff_t>(FLineSize), FLines[slot].begin());
  FIteration[slot] = Iteration;
  FSeeded[slot] = 0;
  FPipeline->Submit();
}

void NumberLineMetrics::SeedLines(const SizeOverlapSims& Sims, const std::vector<double>& Source, size_t Kept,
                                  std::vector<double>& KeptSizes) {
  FSims = &Sims;
  FSource = &Source;
  FKept = Kept;
  FKeptSizes = &KeptSizes;
}

void NumberLineMetrics::AddSeeded(int32_t Iteration, uint32_t Seed) {
  const size_t slot = static_cast<size_t>(FPipeline->Acquire());
  FIteration[slot] = Iteration;
  FSeeded[slot] = 1;
  FSeed[slot] = Seed;
  FPipeline->Submit();
}

void NumberLineMetrics::Finish() { FPipeline->Finish(); }
