// Tempracore's exports: the measurement hooks an instrumented program calls around every
// procedure, and the start-up, result, post-mortem and calibration entries around them.
//
// Times are raw time-stamp counter values (__rdtsc()). An instrumented procedure follows
// this contract exactly (the calibration library measures and removes its cost):
//
//     ProfStop(__rdtsc());
//     int64_t* start = ProfEnter(self_or_null, number);
//     *start += __rdtsc();
//     try { body } finally-part: int64_t* resume = ProfExit(__rdtsc(), number);
//                                *resume += __rdtsc();
//
// Keep each hook call and its addition as two statements: in "*ProfEnter(...) += __rdtsc()"
// C++17 reads the counter before the call.
//
// A host program calls ProfGlobalInit1, CalcQPCTime (libtemprazero), ProfGlobalInit2,
// ProfActivate unless AUTOSTART is set, then runs; ProfAppendResults after each run and
// ProfUnInitTimer last.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TEMPRACORE_BUILD)
#define TEMPRA_API __attribute__((visibility("default")))
#else
#define TEMPRA_API
#endif

// Low 16 bits (signed): procedure number 0..10000, 10001 = counting pause.
// High 16 bits not 0: the procedure saves all registers around its hook calls.
typedef uint32_t ProcedureNumber;

// Measurement hooks and their corrections.
TEMPRA_API void ProfStop(uint64_t time);
TEMPRA_API int64_t* ProfEnter(void* object, ProcedureNumber procedure);
TEMPRA_API int64_t* ProfExit(uint64_t time, ProcedureNumber procedure);
TEMPRA_API int64_t ProfGetStopAct(void);
TEMPRA_API int64_t ProfGetSingleRuntime(int32_t index);
TEMPRA_API void ProfResetSingleRuntime(int32_t index);
TEMPRA_API int64_t ProfGetEntryTime(int32_t depth);
TEMPRA_API void ProfSetStartKorrEnter(int32_t value);
TEMPRA_API void ProfSetStartKorrExit(int32_t value);
TEMPRA_API void ProfSetStopKorrExit(int32_t value);
TEMPRA_API void ProfSetAssKorr(int32_t stop, int32_t startOnEnter, int32_t startOnExit);
TEMPRA_API void ProfSetThreadKorr(int32_t enter, int32_t exit);

// Start-up, options and procedure list.
TEMPRA_API bool ProfGlobalInit1(void);
TEMPRA_API void ProfGlobalInit2(void);
TEMPRA_API int32_t ProfIsInitialised(void);
TEMPRA_API int32_t ProfMustBeUnInitialised(void);
TEMPRA_API void ProfActivate(void);
TEMPRA_API void ProfDeActivate(void);
TEMPRA_API bool ProfIstAktiv(void);
TEMPRA_API void ProfResultatLoeschen(void);
TEMPRA_API void ProfUnInitTimer(void);

// Result files.
TEMPRA_API void ProfAppendResults(void);
TEMPRA_API void ProfSetComment(const char* text);

// Post-mortem mode.
TEMPRA_API void PomoEnter(int16_t procedure);
TEMPRA_API void PomoExit(int16_t procedure);
TEMPRA_API void PomoExce(void);

// Clock measurement, calibration window, counting pause and message pump.
TEMPRA_API void ProfOpenCalcQPCTime(void);
TEMPRA_API void ProfCloseCalcQPCTime(void);
TEMPRA_API int32_t GetMHZ(void);
TEMPRA_API void StopCounting(void);
TEMPRA_API void ContinueCounting(void);
TEMPRA_API void HandleMessage(void);
TEMPRA_API void ProcessMessages(void);
// A method is its code and its object; the code is called with the object.
typedef void (*TempraMethodCode)(void* object);
TEMPRA_API void RegisterApplication(TempraMethodCode handleOneMessage, void* handleOneObject,
                                    TempraMethodCode processAllMessages, void* processAllObject);

#ifdef __cplusplus
}
#endif
