# The peers of the co-occurrence null models: vegan's oecosimu with the C-score
# (nestedchecker) on BCI as 0/1, one null model per call.
# Usage: Rscript cooccurrence_vegan.R MODEL MATRICES [EXPORT_FILE]
# MODEL is the program's bench number (bench_cooccurrence_run, BM_CoOccurrenceRunBci):
#   0 r00 (equiprobable cells), 1 c0 (fixed species totals), 2 r0 (fixed plot totals),
#   3 r1 (fixed plot totals, species in proportion to their totals), 4 swap with the
#   program's burn-in and thin 1 (sequential swap), 5 swap thinned by 30,000 successful
#   swaps (independent swap), 6 backtrack (fixed totals by filling; the knight's tour).
# BCI has plots as rows and species as columns; the program has species as rows, so its row
# (species) constraint is vegan's column constraint.
# With EXPORT_FILE, first writes BCI (species as rows, plots as columns) there as the program
# reads a space-delimited matrix. Prints the seconds the simulation took.
suppressMessages(library(vegan))
args <- commandArgs(trailingOnly = TRUE)
model <- as.integer(args[1])
matrices <- if (length(args) >= 2) as.integer(args[2]) else 1000L
data(BCI)
x <- (as.matrix(BCI) > 0) * 1L
if (length(args) >= 3) {
  t <- t(x)
  lines <- c(paste(c("species", paste0("p", seq_len(ncol(t)))), collapse = " "),
             paste(paste0("sp", seq_len(nrow(t))), apply(t, 1, paste, collapse = " ")))
  writeLines(lines, args[3])
}
if (matrices < 2) quit(save = "no")  # oecosimu needs two simulated values
swaps <- max(nrow(x) * ncol(x), 30000)  # the program's swap count
method <- c("r00", "c0", "r0", "r1", "swap", "swap", "backtrack")[model + 1]
burnin <- if (model == 4) swaps else 0
thin <- if (model == 5) swaps else 1
set.seed(11)
elapsed <- system.time(
  oecosimu(x, nestedchecker, method = method, nsimul = matrices, burnin = burnin, thin = thin,
           statistic = "C.score")
)[["elapsed"]]
cat(sprintf("%.3f\n", elapsed))
