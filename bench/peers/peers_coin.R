# The approximate (resampling) tests of R's coin package on the benchmark data: regression as
# the independence of Y and X, ANOVA as the one-way test of Y by group, each with the same
# number of resamples as the program's runs. Prints one line per test: name, rows, then the
# wall seconds of each repetition.
suppressPackageStartupMessages(library(coin))
args <- commandArgs(trailingOnly = TRUE)
folder <- args[1]
resamples <- as.integer(args[2])
repetitions <- as.integer(args[3])
for (n in as.integer(args[-(1:3)])) {
  d <- read.csv(file.path(folder, sprintf("data_%d.csv", n)))
  d$group <- factor(d$group)
  set.seed(11)
  time <- function(f) replicate(repetitions, system.time(f())[["elapsed"]])
  r <- time(function() pvalue(independence_test(y ~ x, data = d,
                                                distribution = approximate(nresample = resamples))))
  cat("coin_regression", n, r, "\n")
  a <- time(function() pvalue(oneway_test(y ~ group, data = d,
                                          distribution = approximate(nresample = resamples))))
  cat("coin_anova", n, a, "\n")
}
