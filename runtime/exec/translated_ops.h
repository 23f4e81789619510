// One-instruction helpers for translated routines: each does what one 68000
// instruction does (operands, result, condition codes, register side
// effects) and charges that instruction's interpreter price itself, so a
// routine reads as its listing, one helper per instruction line:
//
//   op_cmpi_w(1, AbsW(0xFFB004));           // 0005B4 cmpi.w #1,($FFB004).w
//   if (br(CC_NE)) TR_RTS();                 // 0005BA bne.s $0005C2
//   op_move_w(Disp(1, 2), Dn(0));            // 0005BC move.w 2(a1),d0
//
// Included by translated.h; see docs/translated-code.md.
#pragma once
#include <cstdint>

// ---- Operands ---------------------------------------------------------------
// An operand names an addressing mode; it is resolved when the instruction
// runs, the source before the destination, so (An)+ and -(An) move An in the
// 68000's order. `value` is the displacement, the absolute address, the
// PC-relative target or the immediate.
struct TrOp {
  Ea ea;
  uint8_t reg;
  uint16_t ext;  // brief extension word of the indexed modes
  uint32_t value;
};
constexpr TrOp Dn(int n) { return {EA_DN, static_cast<uint8_t>(n), 0, 0}; }
constexpr TrOp An(int n) { return {EA_AN, static_cast<uint8_t>(n), 0, 0}; }
constexpr TrOp Ind(int n) { return {EA_IND, static_cast<uint8_t>(n), 0, 0}; }            // (An)
constexpr TrOp PostInc(int n) { return {EA_POSTINC, static_cast<uint8_t>(n), 0, 0}; }    // (An)+
constexpr TrOp PreDec(int n) { return {EA_PREDEC, static_cast<uint8_t>(n), 0, 0}; }      // -(An)
constexpr TrOp Disp(int n, int32_t d) {                                                   // d16(An)
  return {EA_D16, static_cast<uint8_t>(n), 0, static_cast<uint32_t>(d)};
}
constexpr TrOp Idx(int n, uint16_t ext) { return {EA_D8X, static_cast<uint8_t>(n), ext, 0}; }  // d8(An,Xn)
// (xxx).w: the word is sign-extended, so AbsW(0xFFB004) is $FFFFB004 (as LEA shows).
constexpr TrOp AbsW(uint32_t address) {
  return {EA_ABSW, 0, 0, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(address & 0xFFFF)))};
}
constexpr TrOp AbsL(uint32_t address) { return {EA_ABSL, 0, 0, address}; }  // (xxx).l
constexpr TrOp PcRel(uint32_t target) { return {EA_PCD16, 0, 0, target}; }  // d16(PC): the resolved address
constexpr TrOp PcIdx(uint32_t base, uint16_t ext) { return {EA_PCD8X, 0, ext, base}; }  // d8(PC,Xn): base = PC + 2
constexpr TrOp Imm(uint32_t v) { return {EA_IMM, 0, 0, v}; }                // #value
// The brief extension word of d8(An,Xn) / d8(PC,Xn): index register
// (0-7 data, 8-15 address), long or word index, displacement.
constexpr uint16_t tr_ext(int index_reg, bool long_index, int8_t disp) {
  return static_cast<uint16_t>((index_reg << 12) | (long_index ? 0x0800 : 0) | static_cast<uint8_t>(disp));
}
// table(pc,Dn.w) with the table's address already worked out: the common
// form of the word-offset and long-address tables that follow their code.
constexpr TrOp PcTable(uint32_t table, int dn) { return PcIdx(table, tr_ext(dn, false, 0)); }

// A resolved operand: a register or a memory address (or an immediate).
struct TrLoc {
  Ea ea;
  uint8_t reg;
  uint32_t address;  // memory address, or the immediate value
};
template <int S> inline TrLoc tr_resolve(const TrOp& o) {
  CpuBlock& cpu = g_machine.cpu;
  switch (o.ea) {
    case EA_DN: case EA_AN: return {o.ea, o.reg, 0};
    case EA_IND: return {o.ea, o.reg, cpu.a[o.reg]};
    case EA_POSTINC: return {o.ea, o.reg, tr_postinc(o.reg, static_cast<Size>(S))};
    case EA_PREDEC: return {o.ea, o.reg, tr_predec(o.reg, static_cast<Size>(S))};
    case EA_D16: return {o.ea, o.reg, cpu.a[o.reg] + tr_sx16(o.value)};
    case EA_D8X: return {o.ea, o.reg, tr_indexed(cpu.a[o.reg], o.ext)};
    case EA_PCD8X: return {o.ea, 0, tr_indexed(o.value, o.ext)};
    default: return {o.ea, 0, o.value};  // absolute, PC-relative, immediate
  }
}
template <int S> inline uint32_t tr_get(const TrLoc& l) {
  switch (l.ea) {
    case EA_DN: return g_machine.cpu.d[l.reg] & tr_mask<S>();
    case EA_AN: return g_machine.cpu.a[l.reg] & tr_mask<S>();
    case EA_IMM: return l.address & tr_mask<S>();
    default:
      if constexpr (S == 1) return glue_read8(l.address);
      if constexpr (S == 2) return glue_read16(l.address);
      return glue_read32(l.address);
  }
}
// A byte or word written to a data register keeps its upper bits; an address
// register takes the whole long (callers sign-extend first where the 68000 does).
template <int S> inline void tr_put(const TrLoc& l, uint32_t v) {
  switch (l.ea) {
    case EA_DN:
      if constexpr (S == 1) tr_set_b(g_machine.cpu.d[l.reg], v);
      if constexpr (S == 2) tr_set_w(g_machine.cpu.d[l.reg], v);
      if constexpr (S == 4) g_machine.cpu.d[l.reg] = v;
      return;
    case EA_AN: g_machine.cpu.a[l.reg] = v; return;
    default:
      if constexpr (S == 1) glue_write8(l.address, v);
      if constexpr (S == 2) glue_write16(l.address, v);
      if constexpr (S == 4) glue_write32(l.address, v);
      return;
  }
}
template <int S> inline uint32_t tr_read(const TrOp& o) { return tr_get<S>(tr_resolve<S>(o)); }
// The address a control-mode operand names (LEA, PEA, JSR, MOVEM).
inline uint32_t tr_address(const TrOp& o) { return tr_resolve<4>(o).address; }

// Sized names for the helpers below: op_move_w is op_move<2>, and so on.
#define VXM_TR_SIZED2(op, T1, T2)                                           \
  inline auto op##_b(T1 a, T2 b) { return op<1>(a, b); }                   \
  inline auto op##_w(T1 a, T2 b) { return op<2>(a, b); }                   \
  inline auto op##_l(T1 a, T2 b) { return op<4>(a, b); }
#define VXM_TR_SIZED1(op, T1)                                               \
  inline auto op##_b(T1 a) { return op<1>(a); }                            \
  inline auto op##_w(T1 a) { return op<2>(a); }                            \
  inline auto op##_l(T1 a) { return op<4>(a); }

// ---- Moves ----------------------------------------------------------------------
// move: N Z from the value, V C cleared. Returns the value moved.
template <int S> inline uint32_t op_move(TrOp src, TrOp dst) {
  uint32_t v = tr_get<S>(tr_resolve<S>(src));
  tr_put<S>(tr_resolve<S>(dst), v);
  tr_logic<S>(v);
  tr_charge(tr_cyc_move(static_cast<Size>(S), src.ea, dst.ea));
  return v;
}
VXM_TR_SIZED2(op_move, TrOp, TrOp)
// movea: a word is sign-extended into the whole register; no flags.
template <int S> inline uint32_t op_movea(TrOp src, int an) {
  uint32_t v = tr_get<S>(tr_resolve<S>(src));
  if constexpr (S == 2) v = tr_sx16(v);
  g_machine.cpu.a[an] = v;
  tr_charge(tr_cyc_move(static_cast<Size>(S), src.ea, EA_AN));
  return v;
}
inline uint32_t op_movea_w(TrOp src, int an) { return op_movea<2>(src, an); }
inline uint32_t op_movea_l(TrOp src, int an) { return op_movea<4>(src, an); }
inline uint32_t op_moveq(int32_t value, int dn) {
  g_machine.cpu.d[dn] = tr_logic<4>(tr_sx8(static_cast<uint32_t>(value)));
  tr_charge(CYC_QUICK);
  return g_machine.cpu.d[dn];
}
inline uint32_t op_lea(TrOp src, int an) {
  uint32_t a = tr_address(src);
  g_machine.cpu.a[an] = a;
  tr_charge(tr_cyc_lea(src.ea));
  return a;
}
inline void op_pea(TrOp src) {
  uint32_t a = tr_address(src);
  glue_write32(tr_predec(7, SZ_L), a);  // all 32 bits, unlike a pushed return address
  tr_charge(tr_cyc_pea(src.ea));
}
inline void op_exg(int rx, int ry) {  // registers 0-7 D0-D7, 8-15 A0-A7
  CpuBlock& cpu = g_machine.cpu;
  uint32_t& x = rx < 8 ? cpu.d[rx] : cpu.a[rx - 8];
  uint32_t& y = ry < 8 ? cpu.d[ry] : cpu.a[ry - 8];
  uint32_t t = x;
  x = y;
  y = t;
  tr_charge(CYC_SCC);
}
// movem with the register list in its written order: bit 0 = D0 ... bit 15 = A7.
// To -(An) or a control address; from (An)+ or a control address (words are
// sign-extended).
inline uint16_t tr_reverse_mask(uint16_t m) {
  uint16_t r = 0;
  for (int i = 0; i < 16; ++i)
    if (m & (1u << i)) r = static_cast<uint16_t>(r | (1u << (15 - i)));
  return r;
}
inline int tr_mask_count(uint16_t m) { return __builtin_popcount(m); }
template <int S> inline void op_movem_store(uint16_t regs, TrOp dst) {
  if (dst.ea == EA_PREDEC) {
    tr_movem_store_predec(tr_reverse_mask(regs), dst.reg, static_cast<Size>(S));
  } else {
    tr_movem_store(regs, tr_address(dst), static_cast<Size>(S));
  }
  tr_charge(tr_cyc_movem(static_cast<Size>(S), dst.ea, static_cast<uint32_t>(tr_mask_count(regs))));
}
template <int S> inline void op_movem_load(TrOp src, uint16_t regs) {
  if (src.ea == EA_POSTINC) {
    uint32_t end = tr_movem_load(regs, g_machine.cpu.a[src.reg], static_cast<Size>(S));
    // A loaded An is overwritten by the write-back, as on the 68000.
    g_machine.cpu.a[src.reg] = end;
  } else {
    tr_movem_load(regs, tr_address(src), static_cast<Size>(S));
  }
  tr_charge(tr_cyc_movem(static_cast<Size>(S), src.ea, static_cast<uint32_t>(tr_mask_count(regs))));
}
inline void op_movem_store_w(uint16_t regs, TrOp dst) { op_movem_store<2>(regs, dst); }
inline void op_movem_store_l(uint16_t regs, TrOp dst) { op_movem_store<4>(regs, dst); }
inline void op_movem_load_w(TrOp src, uint16_t regs) { op_movem_load<2>(src, regs); }
inline void op_movem_load_l(TrOp src, uint16_t regs) { op_movem_load<4>(src, regs); }

// ---- One-operand arithmetic -------------------------------------------------------
template <int S> inline uint32_t op_clr(TrOp dst) {
  TrLoc l = tr_resolve<S>(dst);
  tr_put<S>(l, tr_logic<S>(0));
  tr_charge(tr_cyc_unary(static_cast<Size>(S)));
  return 0;
}
template <int S> inline uint32_t op_tst(TrOp src) {
  uint32_t v = tr_read<S>(src);
  tr_logic<S>(v);
  tr_charge(tr_cyc_unary(static_cast<Size>(S)));
  return v;
}
template <int S> inline uint32_t op_not(TrOp dst) {
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_logic<S>(~tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_unary(static_cast<Size>(S)));
  return r;
}
template <int S> inline uint32_t op_neg(TrOp dst) {
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_neg<S>(tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_unary(static_cast<Size>(S)));
  return r;
}
template <int S> inline uint32_t op_negx(TrOp dst) {
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_negx<S>(tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_unary(static_cast<Size>(S)));
  return r;
}
VXM_TR_SIZED1(op_clr, TrOp)
VXM_TR_SIZED1(op_tst, TrOp)
VXM_TR_SIZED1(op_not, TrOp)
VXM_TR_SIZED1(op_neg, TrOp)
VXM_TR_SIZED1(op_negx, TrOp)
inline uint32_t op_ext_w(int dn) {
  g_machine.cpu.d[dn] = tr_ext_w(g_machine.cpu.d[dn]);
  tr_charge(CYC_QUICK);
  return g_machine.cpu.d[dn];
}
inline uint32_t op_ext_l(int dn) {
  g_machine.cpu.d[dn] = tr_ext_l(g_machine.cpu.d[dn]);
  tr_charge(CYC_QUICK);
  return g_machine.cpu.d[dn];
}
inline uint32_t op_swap(int dn) {
  g_machine.cpu.d[dn] = tr_swap(g_machine.cpu.d[dn]);
  tr_charge(CYC_QUICK);
  return g_machine.cpu.d[dn];
}
// scc: $FF when the condition holds, else $00; flags unchanged.
inline bool op_scc(int cc, TrOp dst) {
  bool t = tr_cond(cc);
  tr_put<1>(tr_resolve<1>(dst), t ? 0xFF : 0x00);
  tr_charge(CYC_SCC);
  return t;
}
// tas: N Z from the byte, then bit 7 set.
inline uint32_t op_tas(TrOp dst) {
  TrLoc l = tr_resolve<1>(dst);
  uint32_t v = tr_get<1>(l);
  tr_logic<1>(v);
  tr_put<1>(l, v | 0x80);
  tr_charge(CYC_QUICK);
  return v;
}

// ---- Two-operand arithmetic and logic ---------------------------------------------
// The interpreter prices ADD, SUB, AND, OR, EOR and CMP by their <ea> operand:
// the source of the <ea>,Dn form, the destination of the Dn,<ea> form.
inline Ea tr_alu_ea(const TrOp& src, const TrOp& dst) { return src.ea == EA_DN ? dst.ea : src.ea; }
#define VXM_TR_ALU(name, body)                                                           \
  template <int S> inline uint32_t name(TrOp src, TrOp dst) {                            \
    uint32_t s = tr_read<S>(src);                                                        \
    TrLoc l = tr_resolve<S>(dst);                                                        \
    uint32_t d = tr_get<S>(l);                                                           \
    uint32_t r = body;                                                                   \
    tr_put<S>(l, r);                                                                     \
    tr_charge(tr_cyc_alu(static_cast<Size>(S), tr_alu_ea(src, dst)));                   \
    return r;                                                                            \
  }                                                                                      \
  VXM_TR_SIZED2(name, TrOp, TrOp)
VXM_TR_ALU(op_add, tr_add<S>(s, d))
VXM_TR_ALU(op_sub, tr_sub<S>(s, d))
VXM_TR_ALU(op_and, tr_logic<S>(s & d))
VXM_TR_ALU(op_or, tr_logic<S>(s | d))
VXM_TR_ALU(op_eor, tr_logic<S>(s ^ d))
#undef VXM_TR_ALU
// cmp <ea>,Dn: flags of Dn - <ea>. Returns the destination value.
template <int S> inline uint32_t op_cmp(TrOp src, TrOp dst) {
  uint32_t s = tr_read<S>(src);
  uint32_t d = tr_read<S>(dst);
  tr_cmp<S>(s, d);
  tr_charge(tr_cyc_alu(static_cast<Size>(S), src.ea));
  return d;
}
VXM_TR_SIZED2(op_cmp, TrOp, TrOp)
// cmpm (Ay)+,(Ax)+
template <int S> inline void op_cmpm(int ay, int ax) {
  uint32_t s = tr_read<S>(PostInc(ay));
  uint32_t d = tr_read<S>(PostInc(ax));
  tr_cmp<S>(s, d);
  tr_charge(CYC_QUICK);
}
// addx / subx, Dy,Dx or -(Ay),-(Ax): both operands of one kind.
template <int S> inline uint32_t op_addx(TrOp src, TrOp dst) {
  uint32_t s = tr_read<S>(src);
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_addx<S>(s, tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_addx(static_cast<Size>(S)));
  return r;
}
template <int S> inline uint32_t op_subx(TrOp src, TrOp dst) {
  uint32_t s = tr_read<S>(src);
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_subx<S>(s, tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_addx(static_cast<Size>(S)));
  return r;
}
VXM_TR_SIZED2(op_addx, TrOp, TrOp)
VXM_TR_SIZED2(op_subx, TrOp, TrOp)

// Immediate forms: ADDI, SUBI, ANDI, ORI, EORI, CMPI (a flat price).
#define VXM_TR_IMM(name, body)                                                           \
  template <int S> inline uint32_t name(uint32_t value, TrOp dst) {                      \
    uint32_t s = value & tr_mask<S>();                                                   \
    TrLoc l = tr_resolve<S>(dst);                                                        \
    uint32_t d = tr_get<S>(l);                                                           \
    uint32_t r = body;                                                                   \
    tr_put<S>(l, r);                                                                     \
    tr_charge(tr_cyc_imm(static_cast<Size>(S)));                                         \
    return r;                                                                            \
  }                                                                                      \
  VXM_TR_SIZED2(name, uint32_t, TrOp)
VXM_TR_IMM(op_addi, tr_add<S>(s, d))
VXM_TR_IMM(op_subi, tr_sub<S>(s, d))
VXM_TR_IMM(op_andi, tr_logic<S>(s & d))
VXM_TR_IMM(op_ori, tr_logic<S>(s | d))
VXM_TR_IMM(op_eori, tr_logic<S>(s ^ d))
#undef VXM_TR_IMM
template <int S> inline uint32_t op_cmpi(uint32_t value, TrOp dst) {
  uint32_t d = tr_read<S>(dst);
  tr_cmp<S>(value, d);
  tr_charge(tr_cyc_cmpi(static_cast<Size>(S)));
  return d;
}
VXM_TR_SIZED2(op_cmpi, uint32_t, TrOp)

// addq / subq #1-8: to An the whole register changes and no flag does.
template <int S> inline uint32_t op_addq(uint32_t n, TrOp dst) {
  if (dst.ea == EA_AN) {
    g_machine.cpu.a[dst.reg] += n;
    tr_charge(tr_cyc_addq(static_cast<Size>(S), true));
    return g_machine.cpu.a[dst.reg];
  }
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_add<S>(n, tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_addq(static_cast<Size>(S), false));
  return r;
}
template <int S> inline uint32_t op_subq(uint32_t n, TrOp dst) {
  if (dst.ea == EA_AN) {
    g_machine.cpu.a[dst.reg] -= n;
    tr_charge(tr_cyc_addq(static_cast<Size>(S), true));
    return g_machine.cpu.a[dst.reg];
  }
  TrLoc l = tr_resolve<S>(dst);
  uint32_t r = tr_sub<S>(n, tr_get<S>(l));
  tr_put<S>(l, r);
  tr_charge(tr_cyc_addq(static_cast<Size>(S), false));
  return r;
}
VXM_TR_SIZED2(op_addq, uint32_t, TrOp)
VXM_TR_SIZED2(op_subq, uint32_t, TrOp)

// adda / suba / cmpa: a word source is sign-extended; adda and suba leave the flags.
template <int S> inline uint32_t op_adda(TrOp src, int an) {
  uint32_t s = tr_read<S>(src);
  if constexpr (S == 2) s = tr_sx16(s);
  g_machine.cpu.a[an] += s;
  tr_charge(tr_cyc_adda(static_cast<Size>(S), src.ea));
  return g_machine.cpu.a[an];
}
template <int S> inline uint32_t op_suba(TrOp src, int an) {
  uint32_t s = tr_read<S>(src);
  if constexpr (S == 2) s = tr_sx16(s);
  g_machine.cpu.a[an] -= s;
  tr_charge(tr_cyc_adda(static_cast<Size>(S), src.ea));
  return g_machine.cpu.a[an];
}
template <int S> inline void op_cmpa(TrOp src, int an) {
  uint32_t s = tr_read<S>(src);
  if constexpr (S == 2) s = tr_sx16(s);
  tr_cmp<4>(s, g_machine.cpu.a[an]);
  tr_charge(tr_cyc_adda(static_cast<Size>(S), src.ea));
}
inline uint32_t op_adda_w(TrOp src, int an) { return op_adda<2>(src, an); }
inline uint32_t op_adda_l(TrOp src, int an) { return op_adda<4>(src, an); }
inline uint32_t op_suba_w(TrOp src, int an) { return op_suba<2>(src, an); }
inline uint32_t op_suba_l(TrOp src, int an) { return op_suba<4>(src, an); }
inline void op_cmpa_w(TrOp src, int an) { op_cmpa<2>(src, an); }
inline void op_cmpa_l(TrOp src, int an) { op_cmpa<4>(src, an); }

// mulu / muls / divu / divs <ea>,Dn (word source).
inline uint32_t op_mulu(TrOp src, int dn) {
  uint32_t s = tr_read<2>(src);
  g_machine.cpu.d[dn] = tr_mulu(s, g_machine.cpu.d[dn]);
  tr_charge(CYC_MUL);
  return g_machine.cpu.d[dn];
}
inline uint32_t op_muls(TrOp src, int dn) {
  uint32_t s = tr_read<2>(src);
  g_machine.cpu.d[dn] = tr_muls(s, g_machine.cpu.d[dn]);
  tr_charge(CYC_MUL);
  return g_machine.cpu.d[dn];
}
inline uint32_t op_divu(TrOp src, int dn) {
  uint32_t s = tr_read<2>(src);
  g_machine.cpu.d[dn] = tr_divu(s, g_machine.cpu.d[dn]);
  tr_charge(CYC_DIVU);
  return g_machine.cpu.d[dn];
}
inline uint32_t op_divs(TrOp src, int dn) {
  uint32_t s = tr_read<2>(src);
  g_machine.cpu.d[dn] = tr_divs(s, g_machine.cpu.d[dn]);
  tr_charge(CYC_DIVS);
  return g_machine.cpu.d[dn];
}

// Decimal: abcd / sbcd Dy,Dx or -(Ay),-(Ax); nbcd <ea>.
inline uint32_t op_abcd(TrOp src, TrOp dst) {
  uint32_t s = tr_read<1>(src);
  TrLoc l = tr_resolve<1>(dst);
  uint32_t r = tr_abcd(s, tr_get<1>(l));
  tr_put<1>(l, r);
  tr_charge(CYC_SCC);
  return r;
}
inline uint32_t op_sbcd(TrOp src, TrOp dst) {
  uint32_t s = tr_read<1>(src);
  TrLoc l = tr_resolve<1>(dst);
  uint32_t r = tr_sbcd(s, tr_get<1>(l));
  tr_put<1>(l, r);
  tr_charge(CYC_SCC);
  return r;
}
inline uint32_t op_nbcd(TrOp dst) {
  TrLoc l = tr_resolve<1>(dst);
  uint32_t r = tr_nbcd(tr_get<1>(l));
  tr_put<1>(l, r);
  tr_charge(CYC_SCC);
  return r;
}

// ---- Shifts and rotates -----------------------------------------------------------
// On a data register by an immediate count (1-8): op_lsl_w(2, 0) is lsl.w #2,d0.
// By a register count: op_lsl_w_r(1, 0) is lsl.w d1,d0 (count modulo 64).
// On memory (a word, by one): op_lsl_m(Ind(0)).
#define VXM_TR_SHIFT(name, fn, type)                                                     \
  template <int S> inline uint32_t name(uint32_t count, int dn) {                        \
    uint32_t& r = g_machine.cpu.d[dn];                                                   \
    uint32_t v = fn<S>(r, count);                                                        \
    tr_put<S>(TrLoc{EA_DN, static_cast<uint8_t>(dn), 0}, v);                             \
    tr_charge(tr_cyc_shift_imm(static_cast<Size>(S), count));                            \
    return v;                                                                            \
  }                                                                                      \
  template <int S> inline uint32_t name##_r(int count_reg, int dn) {                     \
    uint32_t& r = g_machine.cpu.d[dn];                                                   \
    uint32_t v = fn<S>(r, g_machine.cpu.d[count_reg] & 63);                              \
    tr_put<S>(TrLoc{EA_DN, static_cast<uint8_t>(dn), 0}, v);                             \
    tr_charge(tr_cyc_shift_reg(static_cast<Size>(S)));                                   \
    return v;                                                                            \
  }                                                                                      \
  inline uint32_t name##_m(TrOp dst) {                                                   \
    TrLoc l = tr_resolve<2>(dst);                                                        \
    uint32_t v = fn<2>(tr_get<2>(l), 1);                                                 \
    tr_put<2>(l, v);                                                                     \
    tr_charge(tr_cyc_shift_mem_ea(type, dst.ea));                                        \
    return v;                                                                            \
  }                                                                                      \
  VXM_TR_SIZED2(name, uint32_t, int)                                                     \
  inline uint32_t name##_b_r(int c, int dn) { return name##_r<1>(c, dn); }               \
  inline uint32_t name##_w_r(int c, int dn) { return name##_r<2>(c, dn); }               \
  inline uint32_t name##_l_r(int c, int dn) { return name##_r<4>(c, dn); }
// The memory-shift price as the interpreter reads it from the opcode word:
// shift type (0 AS, 1 LS, 2 ROX, 3 RO) and the addressing mode.
constexpr uint32_t tr_cyc_shift_mem_ea(int type, Ea ea) {
  uint32_t mode = ea <= EA_D8X ? static_cast<uint32_t>(ea) : 7;
  return tr_cyc_shift_mem(static_cast<uint16_t>(0xE0C0 | (type << 9) | (mode << 3)));
}
VXM_TR_SHIFT(op_asl, tr_asl, 0)
VXM_TR_SHIFT(op_asr, tr_asr, 0)
VXM_TR_SHIFT(op_lsl, tr_lsl, 1)
VXM_TR_SHIFT(op_lsr, tr_lsr, 1)
VXM_TR_SHIFT(op_roxl, tr_roxl, 2)
VXM_TR_SHIFT(op_roxr, tr_roxr, 2)
VXM_TR_SHIFT(op_rol, tr_rol, 3)
VXM_TR_SHIFT(op_ror, tr_ror, 3)
#undef VXM_TR_SHIFT

// ---- Bit operations -----------------------------------------------------------------
// The bit number is #n or a data register; on a data register the bit is
// taken modulo 32, on memory modulo 8 (a byte). btst answers whether the bit
// was set; the others also answer the old state of the bit.
inline uint32_t tr_bit_number(const TrOp& bit) {
  return bit.ea == EA_DN ? g_machine.cpu.d[bit.reg] : bit.value;
}
inline bool op_btst(TrOp bit, TrOp dst) {
  uint32_t b = tr_bit_number(bit);
  if (dst.ea == EA_DN) {
    tr_btst<4>(b, g_machine.cpu.d[dst.reg]);
  } else {
    tr_btst<1>(b, tr_read<1>(dst));
  }
  tr_charge(CYC_SCC);
  return !tr_cond(CC_EQ);
}
#define VXM_TR_BITOP(name, fn)                                                           \
  inline bool name(TrOp bit, TrOp dst) {                                                 \
    uint32_t b = tr_bit_number(bit);                                                     \
    if (dst.ea == EA_DN) {                                                               \
      g_machine.cpu.d[dst.reg] = fn<4>(b, g_machine.cpu.d[dst.reg]);                     \
    } else {                                                                             \
      TrLoc l = tr_resolve<1>(dst);                                                      \
      tr_put<1>(l, fn<1>(b, tr_get<1>(l)));                                              \
    }                                                                                    \
    tr_charge(CYC_BIT_CHANGE);                                                           \
    return !tr_cond(CC_EQ);                                                              \
  }
VXM_TR_BITOP(op_bset, tr_bset)
VXM_TR_BITOP(op_bclr, tr_bclr)
VXM_TR_BITOP(op_bchg, tr_bchg)
#undef VXM_TR_BITOP

// ---- Status register ------------------------------------------------------------------
inline void op_move_to_sr(TrOp src) {
  g_machine.cpu.sr = static_cast<uint16_t>(tr_read<2>(src));
  tr_charge(CYC_SCC);
}
inline void op_move_from_sr(TrOp dst) {
  tr_put<2>(tr_resolve<2>(dst), g_machine.cpu.sr);
  tr_charge(CYC_SCC);
}
// move <ea>,ccr: only the low byte of SR changes.
inline void op_move_to_ccr(TrOp src) {
  uint32_t v = tr_read<2>(src);
  g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & 0xFF00) | (v & 0x1F));
  tr_charge(tr_cyc_move_ccr(src.ea));
}
inline void op_ori_sr(uint16_t v) {
  g_machine.cpu.sr = static_cast<uint16_t>(g_machine.cpu.sr | v);
  tr_charge(CYC_BIT_CHANGE);
}
inline void op_andi_sr(uint16_t v) {
  g_machine.cpu.sr = static_cast<uint16_t>(g_machine.cpu.sr & v);
  tr_charge(CYC_BIT_CHANGE);
}
inline void op_ori_ccr(uint8_t v) {
  g_machine.cpu.sr = static_cast<uint16_t>(g_machine.cpu.sr | (v & 0x1F));
  tr_charge(CYC_BIT_CHANGE);
}
inline void op_andi_ccr(uint8_t v) {
  g_machine.cpu.sr = static_cast<uint16_t>(g_machine.cpu.sr & (0xFF00 | v));
  tr_charge(CYC_BIT_CHANGE);
}
// move sr,-(sp) / ori.w #$0700,sr: interrupts masked around a critical part;
// op_pop_sr (move (sp)+,sr) restores them.
inline void op_push_sr_mask() {
  op_move_from_sr(PreDec(7));
  op_ori_sr(0x0700);
}
inline void op_pop_sr() { op_move_to_sr(PostInc(7)); }

// ---- Branches -------------------------------------------------------------------------
// bcc / bra: evaluates the condition, charges the branch once, answers whether
// it is taken.
inline bool br(int cc) {
  bool taken = tr_cond(cc);
  tr_charge(CYC_BRANCH);
  return taken;
}
inline void bra() { tr_charge(CYC_BRANCH); }
// dbf Dn: the loop form is  do { ... } while (op_dbf(1));
inline bool op_dbf(int dn) {
  bool again = tr_dbra(g_machine.cpu.d[dn]);
  tr_charge(CYC_DBCC);
  return again;
}
// dbcc Dn: leaves the loop (false) when the condition holds, else counts down.
inline bool op_dbcc(int cc, int dn) {
  if (tr_cond(cc)) {
    tr_charge(CYC_DBCC);
    return false;
  }
  return op_dbf(dn);
}
inline void op_nop() { tr_charge(CYC_QUICK); }

// ---- Calls and jumps to fixed entries ---------------------------------------------------
// Each works out the return address from the instruction's own address and
// length: jsr (xxx).l is 6 bytes, jsr (xxx).w and bsr.w 4, bsr.s 2. In a
// helper that answers a value, the value to answer when an unwind ends the
// call comes last: TR_JSR_L(pc, target, false).
#define TR_JSR_L(own_pc, target, ...) TR_JSR((own_pc), (target), (own_pc) + 6, tr_cyc_jsr(EA_ABSL), __VA_ARGS__)
#define TR_JSR_W(own_pc, target, ...) TR_JSR((own_pc), (target), (own_pc) + 4, tr_cyc_jsr(EA_ABSW), __VA_ARGS__)
#define TR_JSR_PC(own_pc, target, ...) TR_JSR((own_pc), (target), (own_pc) + 4, tr_cyc_jsr(EA_PCD16), __VA_ARGS__)
#define TR_BSR_W(own_pc, target, ...) TR_JSR((own_pc), (target), (own_pc) + 4, CYC_BSR, __VA_ARGS__)
#define TR_BSR_S(own_pc, target, ...) TR_JSR((own_pc), (target), (own_pc) + 2, CYC_BSR, __VA_ARGS__)
// Tail jumps: jmp (xxx).l, jmp (xxx).w, jmp d16(pc), bra to another entry.
#define TR_JMP_L(target) TR_TAIL((target), tr_cyc_jmp(EA_ABSL))
#define TR_JMP_W(target) TR_TAIL((target), tr_cyc_jmp(EA_ABSW))
#define TR_JMP_PC(target) TR_TAIL((target), tr_cyc_jmp(EA_PCD16))
#define TR_BRA(target) TR_TAIL((target), CYC_BRANCH)
