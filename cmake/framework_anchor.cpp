// Gives the framework library one translation unit of its own, whatever folders hold sources.
