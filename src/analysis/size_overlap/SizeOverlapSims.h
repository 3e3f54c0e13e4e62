// The size-overlap null model and metrics. The body sizes of one column form a number line;
// sorted, they cut it into segments (the gaps between neighbours), and the metric of the
// segments (the smallest gap, or the variance of the gaps) says how evenly the sizes are spaced.
// A simulated line holds as many sizes drawn from a chosen distribution: uniform, normal,
// log-uniform or log-normal, with parameters taken from the data or typed by the user, or the
// user's histogram of source-pool sizes drawn without replacement.
//
// Contract: plain data in and out; no forms. Draws go through the one random source in a fixed
// order (target positions 0 .. n - 1 in turn, each value with its redraws before the next), so a
// seed gives a fixed sequence. Loops whose end is down to chance (redraws of values that are
// not positive, the histogram's draw of unused rows) poll for an interrupt and give up after
// kMaxRedraws draws with kRestraintsMessage. Begin sizes every scratch buffer; a draw allocates
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/common/RunServices.h"
#include "analysis/size_overlap/NumberLineSort.h"

enum class SizeDistribution { Uniform, Normal, LogUniform, LogNormal, Histogram };
enum class SizeMetric { MinimumSegment, SegmentVariance };

struct SizeOverlapOptions {
  SizeMetric Metric = SizeMetric::SegmentVariance;
  SizeDistribution Distribution = SizeDistribution::Uniform;
  // The parameters are the user's (below) rather than the data's.
  bool UserDefined = false;
  // Rounding "Integer", read by the Uniform and Normal generators only: data-defined uniform
  // sizes are the data minimum plus whole steps (so below 1 where that minimum is); user-defined
  // uniform sizes are whole numbers from the rounded Minimum, those below 1 drawn again; normal
  // sizes are rounded deviates above 0.
  bool IntegerSizes = false;
  // Transformation "Log (size ratios)": segments between log10 sizes.
  bool LogTransform = true;
  // The user's end points, or mean and standard deviation, on the distribution's scale.
  double Minimum = 0, Maximum = 1;
  double Mean = 5, SD = 1;
  // The histogram's rows: size and colonization weight of each source-pool species.
  std::vector<double> HistogramSizes, HistogramWeights;
};

// The parameters of the last parametric draw, which the summary prints.
struct SizeDistributionParameters {
  double DistributionMinimum = 0, DistributionMaximum = 0, DistributionMean = 0, DistributionSD = 0;
};

// Draws for one value (or one histogram position) before the null model gives up.
inline constexpr int32_t kMaxRedraws = 199999;

bool IsLogDistribution(SizeDistribution Distribution);

// ---- scales. Target gets Source's length; Source may be Target.

// The distribution's scale: log10 for the log distributions (0 for a value not above 0).
void DistributionTransform(SizeDistribution Distribution, const std::vector<double>& Source,
                           std::vector<double>& Target);
// The observed sizes, sorted ascending, with their log10s: where a line on the log scale holds
// a size's log (the data-defined lines keep the observed extremes), it comes back as that very
// size, where 10^log10(x) may miss x by a unit in the last place (0.3 would come back as
// 0.29999999999999993).
struct LogScaleSizes {
  void Take(const std::vector<double>& Sorted);
  std::vector<double> Sizes, Logs;
};
// Back to sizes: 10^x for the log distributions, or the size of Sizes whose log x is. Source
// is sorted ascending when Sizes are given.
void DistributionBackTransform(SizeDistribution Distribution, const std::vector<double>& Source,
                               std::vector<double>& Target, const LogScaleSizes* Sizes = nullptr);
// The transformation's scale: log10 (0 for a value not above 0) with LogTransform.
void TransformNumberLine(bool LogTransform, const std::vector<double>& Source, std::vector<double>& Target);

// ---- segments and metric

// Segment i := Sorted[i + 1] - Sorted[i]; Segments gets one element fewer than Sorted.
void CalculateSegments(const std::vector<double>& Sorted, std::vector<double>& Segments);
// The smallest segment, or the sample variance of the segments (0 for a single one).
double SegmentMetric(SizeMetric Metric, const std::vector<double>& Segments);
// The metric of the observed line's segments into Observed, and of a simulated line's into
// List[Index].
void CalculateMetric_Observed(SizeMetric Metric, const std::vector<double>& Segments, double& Observed);
void CalculateMetric_Simulated(SizeMetric Metric, const std::vector<double>& Segments, std::vector<double>& List,
                               size_t Index);

// ---- the histogram's rows

// Rows that can be drawn: a size above 0 and a weight above 0.
int32_t CountDrawableRows(const std::vector<double>& Sizes, const std::vector<double>& Weights);

// ---- the null model

class SizeOverlapSims {
 public:
  // Takes a run's options and services; with "Histogram", SetUpHistogramProbabilities.
  void Begin(const SizeOverlapOptions& Options, PollFn Poll, MessageSink Messages);

  // Target := n sizes on the distribution's scale, drawn by the generator of the selected
  // distribution (below) or from the histogram; Source holds the observed sizes on that scale.
  // False when the draw stopped: the user aborted, the restraints could not be met (after
  // kRestraintsMessage), or the histogram has no weight to draw by (silently).
  bool RandomizeNumberLine(const std::vector<double>& Source, std::vector<double>& Target);

  // The eight parametric generators: n = Source.size() values into Target, in target order.
  // The data-defined uniform ones put the observed extremes first; the normal ones draw a value
  // again until it is above 0; the log ones never round. Each stores its parameters.
  bool DataDefinedUniform(const std::vector<double>& Source, std::vector<double>& Target);
  bool UserDefinedUniform(const std::vector<double>& Source, std::vector<double>& Target);
  bool DataDefinedNormal(const std::vector<double>& Source, std::vector<double>& Target);
  bool UserDefinedNormal(const std::vector<double>& Source, std::vector<double>& Target);
  bool DataDefinedLogUniform(const std::vector<double>& Source, std::vector<double>& Target);
  bool UserDefinedLogUniform(const std::vector<double>& Source, std::vector<double>& Target);
  bool DataDefinedLogNormal(const std::vector<double>& Source, std::vector<double>& Target);
  bool UserDefinedLogNormal(const std::vector<double>& Source, std::vector<double>& Target);

  // Uniform lines take one draw per drawn value and no redraws (but for the user's whole
  // sizes, drawn again below 1), so a line is known from the seed its draws start at: the
  // thread that owns the random source can hand out seeds and leave the drawing to others.
  // The uniform generators above draw from the random source through these, which draw from
  // the state Seed instead, leave it as the draws do and store the parameters only where given
  // Parameters; they only read, from any thread. The seeded UserDefinedUniform draws decimals.
  void DataDefinedUniform(uint32_t& Seed, const std::vector<double>& Source, std::vector<double>& Target,
                          SizeDistributionParameters* Parameters) const;
  void UserDefinedUniform(uint32_t& Seed, const std::vector<double>& Source, std::vector<double>& Target,
                          SizeDistributionParameters* Parameters) const;
  void DataDefinedLogUniform(uint32_t& Seed, const std::vector<double>& Source, std::vector<double>& Target,
                             SizeDistributionParameters* Parameters) const;
  void UserDefinedLogUniform(uint32_t& Seed, const std::vector<double>& Source, std::vector<double>& Target,
                             SizeDistributionParameters* Parameters) const;
  // SeedsLines tells whether the options draw such lines; RandomizeNumberLine's line of the
  // state Seed is then drawn by the generator it would call. BeginSeededLines takes the line
  // length; SkipNumberLine moves the random source past one line as RandomizeNumberLine would
  // draw it and returns the seed it started from.
  bool SeedsLines() const { return SeedsLines(FOptions); }
  static bool SeedsLines(const SizeOverlapOptions& Options);
  void RandomizeNumberLine(uint32_t& Seed, const std::vector<double>& Source, std::vector<double>& Target) const;
  void BeginSeededLines(size_t n);
  uint32_t SkipNumberLine();

  // HistogramProbabilities := each drawable row's weight over the total weight (rows without a
  // positive size and weight are left out: they are never drawn); false when there is no
  // weight to draw by.
  bool SetUpHistogramProbabilities();
  // Target := n sizes of distinct histogram rows, each drawn in proportion to its weight among
  // the rows not yet in the line.
  bool UserDefinedHistogram(std::vector<double>& Target);

  const SizeDistributionParameters& Parameters() const { return FParameters; }

 private:
  // Minimum + u (Maximum - Minimum), or with whole sizes Minimum + Trunc((Maximum - Minimum + 1) u),
  // from the state Seed; KeepEnds puts the two end points first.
  static void Uniform(uint32_t& Seed, double Minimum, double Maximum, bool KeepEnds, bool WholeSizes,
                      std::vector<double>& Target, SizeDistributionParameters* Parameters);
  // Draw(seed) from the random source's state, which it leaves as the draws do.
  template <typename DrawFn>
  static bool FromRandomSource(DrawFn Draw);
  bool UserUniformIntegers(std::vector<double>& Target);
  bool Normal(double Mean, double SD, bool Positive, bool WholeSizes, std::vector<double>& Target);
  // One value drawn by Draw, again while it is not acceptable; false after kMaxRedraws draws
  // (message sent) or an interrupt.
  template <typename DrawFn, typename AcceptFn>
  bool DrawUntil(DrawFn Draw, AcceptFn Accept, double& Value);
  bool GiveUp();

  SizeOverlapOptions FOptions;
  PollFn FPoll;
  MessageSink FMessages;
  SizeDistributionParameters FParameters;

 public:
  // The drawable histogram rows' selection probabilities, and whether each row is in the line
  // being drawn (bytes rather than 32-bit flags: they are cleared for every line).
  std::vector<double> HistogramProbabilities;
  std::vector<uint8_t> HistogramRowUsed;

 private:
  // The drawable rows' sizes and the running sums of their probabilities.
  std::vector<double> FRowSizes;
  std::vector<double> FCumulative;
  bool FHasWeight = false;
  // The step map of one seeded line's draws.
  StepMap FLineSteps;
};

// ---- the metric of a drawn line

// Scratch for LineSegments, sized for lines of n values; Sizes, when given, must outlive it.
struct NumberLineScratch {
  explicit NumberLineScratch(size_t n, const LogScaleSizes* Sizes = nullptr);
  const LogScaleSizes* Sizes;    // the observed sizes a line comes back onto
  NumberLineSort Sort;
  std::vector<double> Back;      // the line back on the size scale
  std::vector<double> Segments;
};

// The segments of Line, drawn on the distribution's scale, into Scratch.Segments: sorted, back
// to sizes (Scratch.Back, onto Scratch.Sizes where it holds their logs), onto the transformation's scale (Line then holds it so), cut.
void LineSegments(const SizeOverlapOptions& Options, NumberLineScratch& Scratch, std::vector<double>& Line);

// The metrics of a run's drawn lines, computed on worker threads while the calling thread goes
// on drawing: the metric of the line handed in for iteration n goes to Metrics[n - 1] (sized
// by the caller).
class NumberLineMetrics {
 public:
  NumberLineMetrics(const SizeOverlapOptions& Options, size_t n, int Workers, std::vector<double>& Metrics,
                    const LogScaleSizes* Sizes = nullptr);
  void Add(int32_t Iteration, const std::vector<double>& Line);
  // Lines handed in as seeds are drawn on a worker by Sims from Source (both must outlive
  // this, unchanged); the line's value at index Kept, as drawn, goes to KeptSizes[n - 1].
  void SeedLines(const SizeOverlapSims& Sims, const std::vector<double>& Source, size_t Kept,
                 std::vector<double>& KeptSizes);
  // The line of Seed, drawn on a worker.
  void AddSeeded(int32_t Iteration, uint32_t Seed);
  // Waits for every metric.
  void Finish();

  // Lines handed over at a time: a metric takes about a microsecond.
  static constexpr int kBatch = 64;
  // Workers worth starting for a run: a metric takes about ten times a uniform draw and its
  // hand-over, so the draws can feed as many as that.
  static int Workers(int32_t Iterations) { return IterationPipeline::WorkersFor(Iterations, kBatch, 10); }

 private:
  const SizeOverlapOptions& FOptions;
  std::vector<double>& FMetrics;
  size_t FLineSize = 0;
  std::vector<std::vector<double>> FLines;  // per slot: the line handed in, if one was
  std::vector<std::vector<double>> FDrawn;  // per worker: the line drawn from a seed
  std::vector<int32_t> FIteration;          // per slot
  // The seeded lines' sims, source and kept sizes; per slot whether its line is drawn from its
  // seed, and the seed.
  const SizeOverlapSims* FSims = nullptr;
  const std::vector<double>* FSource = nullptr;
  size_t FKept = 0;
  std::vector<double>* FKeptSizes = nullptr;
  std::vector<uint8_t> FSeeded;
  std::vector<uint32_t> FSeed;
  std::vector<NumberLineScratch> FScratch;  // per worker
  // Last, so that it ends its workers before the buffers they use go.
  std::unique_ptr<IterationPipeline> FPipeline;
};
