# Peer of krig_bench: R's gstat krige on the same samples and grid.
# usage: Rscript krig_gstat.R SAMPLES XS YS MODEL NUGGET PSILL RANGE NMAX RUNS OUT
#   SAMPLES: float32 triples (value, x, y); XS, YS: float32 grid positions;
#   MODEL: Sph or Lin; NMAX 0 = the global neighbourhood.
# Prints the median seconds of RUNS krige calls; OUT gets float64 pairs
# (prediction, variance) of the last run, rows outer.
suppressMessages({ library(sp); library(gstat) })
a <- commandArgs(trailingOnly = TRUE)
rd <- function(f) readBin(f, "numeric", n = file.info(f)$size / 4, size = 4)
s <- matrix(rd(a[1]), ncol = 3, byrow = TRUE)
xs <- rd(a[2]); ys <- rd(a[3])
pts <- data.frame(x = s[, 2], y = s[, 3], z = s[, 1])
coordinates(pts) <- ~x + y
g <- expand.grid(x = xs, y = ys)   # x varies fastest: rows outer
coordinates(g) <- ~x + y
m <- vgm(psill = as.numeric(a[6]), model = a[4], range = as.numeric(a[7]), nugget = as.numeric(a[5]))
nmax <- as.integer(a[8]); runs <- as.integer(a[9])
times <- numeric(runs)
for (i in seq_len(runs)) {
  t0 <- proc.time()[["elapsed"]]
  r <- if (nmax > 0) krige(z ~ 1, pts, g, model = m, nmax = nmax, debug.level = 0)
       else krige(z ~ 1, pts, g, model = m, debug.level = 0)
  times[i] <- proc.time()[["elapsed"]] - t0
}
cat(median(times), "\n")
writeBin(as.vector(rbind(r$var1.pred, r$var1.var)), a[10], size = 8)
