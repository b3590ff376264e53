// Screenshots: the -Screenshot=FILE.png@SECONDS requests of a command line and the PNG
// writer that saves a rendered frame. The switch may be repeated; each request is
// taken once, by the first frame whose run time has reached its seconds. A request
// without "@SECONDS", with seconds that are not a finite number of at least 0, or with
// an empty file name is logged and ignored; the others still count. Writing creates
// the file's folder when it is missing; a file that cannot be written is logged and
// answers false, the run goes on.
#pragma once

#include "CoreMinimal.h"

struct FScreenshotRequest
{
    FString Path;
    double Seconds = 0.0;
    bool bTaken = false;
};

class RENDERER_API FScreenshotSchedule
{
public:
    static FScreenshotSchedule Parse(const TCHAR* CommandLine);

    bool IsEmpty() const { return Requests.IsEmpty(); }
    const TArray<FScreenshotRequest>& GetRequests() const { return Requests; }
    // The untaken requests due at RunTime, marked taken; appended to OutDue.
    void CollectDue(double RunTime, TArray<const FScreenshotRequest*>& OutDue);

    // Writes 8-bit RGBA rows (top to bottom) as a PNG file.
    static bool WritePng(const FString& Path, const TArray<uint8>& RGBA, int32 SizeX, int32 SizeY);

private:
    TArray<FScreenshotRequest> Requests;
};
