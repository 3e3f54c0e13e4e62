# The R peers of the whole runs of bench/bench_peer_runs.cpp, on the data of peers_data.py
# --runs: chisq.test with a simulated p-value (10,000 tables), and the rarefaction curve of
# one plot's individuals by vegan's rrarefy (1,000 subsamples at every default level, species
# richness of each). Prints one line per analysis and size: PEER_ANALYSIS, the size, then the
# wall seconds of each repetition; a run longer than 10 s is not repeated.
# Usage: Rscript peers_r_runs.R FOLDER REPETITIONS
suppressPackageStartupMessages(library(vegan))
args <- commandArgs(trailingOnly = TRUE)
folder <- args[1]
repetitions <- as.integer(args[2])

time <- function(f) {
  t <- numeric(0)
  repeat {
    set.seed(11)
    t <- c(t, system.time(f())[["elapsed"]])
    if (length(t) >= repetitions || t[1] > 10) return(t)
  }
}

for (size in c("50x50", "100x100")) {
  x <- as.matrix(read.csv(file.path(folder, sprintf("chi_square_%s.csv", size)), header = FALSE))
  r <- time(function() chisq.test(x, simulate.p.value = TRUE, B = 10000)$p.value)
  cat("chisq.test_chi_square", size, r, "\n")
}

# 1, then steps of total / levels, alternately rounded and cut off; those below the total.
levels <- function(total, n) {
  out <- 1
  b <- 1
  for (k in seq_len(n - 1)) {
    b <- if (k %% 2 == 1) round(b + total / n) else trunc(b + total / n)
    if (b < total) out <- c(out, b)
  }
  out
}

for (size in c("200", "400")) {
  counts <- read.csv(file.path(folder, sprintf("individuals_%s.csv", size)), header = FALSE)[[1]]
  plots <- matrix(counts, nrow = 1000, ncol = length(counts), byrow = TRUE)
  r <- time(function() {
    sapply(levels(sum(counts), min(length(counts) + 1, 50)), function(n) {
      richness <- rowSums(rrarefy(plots, n) > 0)
      c(mean(richness), median(richness), var(richness), quantile(richness, c(0.025, 0.975)))
    })
  })
  cat("rrarefy_diversity_individuals", size, r, "\n")
}
