# The peer of the independent swap: vegan's oecosimu with the "swap" method, thinned by 30,000
# successful swaps per simulated matrix, the C-score of each (nestedchecker), on BCI as 0/1.
# Usage: Rscript swap_vegan.R MATRICES [EXPORT_FILE]
# With EXPORT_FILE, first writes BCI (species as rows, plots as columns) there as the program
# reads a space-delimited matrix. Prints the seconds the simulation took.
suppressMessages(library(vegan))
args <- commandArgs(trailingOnly = TRUE)
matrices <- if (length(args) >= 1) as.integer(args[1]) else 500L
data(BCI)
x <- (as.matrix(BCI) > 0) * 1L
if (length(args) >= 2) {
  t <- t(x)
  lines <- c(paste(c("species", paste0("p", seq_len(ncol(t)))), collapse = " "),
             paste(paste0("sp", seq_len(nrow(t))), apply(t, 1, paste, collapse = " ")))
  writeLines(lines, args[2])
}
if (matrices < 2) quit(save = "no")  # oecosimu needs two simulated values
set.seed(11)
elapsed <- system.time(
  oecosimu(x, nestedchecker, method = "swap", thin = 30000, nsimul = matrices, statistic = "C.score")
)[["elapsed"]]
cat(sprintf("%.3f\n", elapsed))
